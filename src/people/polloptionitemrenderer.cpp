/*
 * Keeps an option row's skin state in step with its selected flag, starting as normal at a fixed
 * implicit height. Setting the same value again raises no signal, and the check images are the
 * ones HelpComponent uses.
 */
#include "polloptionitemrenderer.h"

#include "room/components/helpcomponent.h"

namespace vz {

PollOptionItemRenderer::PollOptionItemRenderer(QQuickItem *parent) : UiItem(parent)
{
    setSkinState(QStringLiteral("normal"));
    setImplicitHeight(rowHeight);
}

PollOptionItemRenderer::~PollOptionItemRenderer() = default;

void PollOptionItemRenderer::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    setSkinState(selected ? QStringLiteral("selected") : QStringLiteral("normal"));
    Q_EMIT selectedChanged();
}

QUrl PollOptionItemRenderer::checkSourceOn()
{
    return HelpComponent::checkSourceOn();
}

QUrl PollOptionItemRenderer::checkSourceOff()
{
    return HelpComponent::checkSourceOff();
}

} // namespace vz
