/*
 * Records the tapped tool and bounces its button. Both taps go through choose(); erasing then
 * dispatches its event, while the pencil only changes the choice.
 */
#include "stroketoolscomponent.h"

#include "boardeffects.h"
#include "clearstrokesevent.h"
#include "platform/ui/effect.h"

namespace vz {

StrokeToolsComponent::StrokeToolsComponent(QQuickItem *parent) : UiItem(parent) {}

StrokeToolsComponent::~StrokeToolsComponent() = default;

void StrokeToolsComponent::choose(const QString &tool, const QString &button)
{
    // The signal needs a real change of tool, but the bounce plays on every tap, ending the
    // previous one first.
    if (m_chosenTool != tool) {
        m_chosenTool = tool;
        Q_EMIT ChosenToolChanged();
    }
    if (m_bounce)
        m_bounce->end();
    m_bounce = pressBounce(partItem(button), BounceHalfMs, this);
    m_bounce->playOnce();
}

void StrokeToolsComponent::eraseStrokesTapped()
{
    choose(QStringLiteral("eraseStrokes"), QStringLiteral("eraseStrokesButton"));
    dispatchEvent(ClearStrokesEvent());
}

void StrokeToolsComponent::freeDrawStrokeTapped()
{
    choose(QStringLiteral("freeDrawStroke"), QStringLiteral("freeDrawStrokeButton"));
}

} // namespace vz
