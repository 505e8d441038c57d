#include "whiteboardwindow.h"

#include "documentpagercomponent.h"
#include "platform/ui/effect.h"
#include "platform/ui/effectevent.h"
#include "room/context/roomcontext.h"
#include "room/events/gobackmenuevent.h"
#include "strokeseditortopbar.h"

namespace vz {

WhiteboardWindow::WhiteboardWindow(QQuickItem *parent) : BaseLayoutWindow(parent) {}

WhiteboardWindow::~WhiteboardWindow() = default;

DocumentPagerComponent *WhiteboardWindow::whiteboardPager() const
{
    return partAs<DocumentPagerComponent>(QStringLiteral("whiteboardPager"));
}

StrokesEditorTopbar *WhiteboardWindow::strokesEditorTopbar() const
{
    return partAs<StrokesEditorTopbar>(QStringLiteral("strokesEditorTopbar"));
}

void WhiteboardWindow::hideStrokesEditor()
{
    if (!RoomContext::ShowStrokesEditor() || m_hideEditor)
        return;
    // TODO: drop the pencil, remove the drawing canvas from the current board and give the
    // board its own touch handling back, once the stroke editor exists.
    QQuickItem *editor = partItem(QStringLiteral("strokesEditor"));
    m_hideEditor = editor ? Effect::fade(editor, 0, StrokesEditorHideMs)
                          : Effect::delay(StrokesEditorHideMs, this);
    m_hideEditor->addEventListener(EffectEvent::EVENT_EFFECTEND,
                                   [this](Event &) { dispatchEvent(GoBackMenuEvent()); });
    m_hideEditor->playOnce();
    dispatchEvent(EVENT_HIDINGSTROKESEDITOR);
}

QString WhiteboardWindow::boardMessage(const QString &boardId) const
{
    return m_boardMessages.value(boardId);
}

void WhiteboardWindow::setBoardMessage(const QString &boardId, const QString &message)
{
    if (m_boardMessages.value(boardId) == message && m_boardMessages.contains(boardId))
        return;
    m_boardMessages.insert(boardId, message);
    Q_EMIT boardMessagesChanged();
}

} // namespace vz
