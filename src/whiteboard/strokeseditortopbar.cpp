#include "strokeseditortopbar.h"

#include "platform/ui/effect.h"
#include "room/events/gobackmenuevent.h"

namespace vz {

StrokesEditorTopbar::StrokesEditorTopbar(QQuickItem *parent) : UiItem(parent) {}

StrokesEditorTopbar::~StrokesEditorTopbar() = default;

bool StrokesEditorTopbar::isHighlighting() const
{
    return m_highlight && m_highlight->isPlaying();
}

void StrokesEditorTopbar::highlightDoneButton()
{
    QQuickItem *done = partItem(QStringLiteral("doneButton"));
    if (!done)
        return;
    if (m_highlight)
        m_highlight->stop();
    done->setOpacity(1);
    m_highlight = Effect::sequence(
        {Effect::fade(done, 0.3, HighlightHalfMs), Effect::fade(done, 1, HighlightHalfMs)}, this);
    m_highlight->playOnce();
}

void StrokesEditorTopbar::doneTapped()
{
    dispatchEvent(GoBackMenuEvent());
}

} // namespace vz
