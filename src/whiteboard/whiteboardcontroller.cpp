#include "whiteboardcontroller.h"

#include "platform/i18n/texts.h"
#include "room/components/roomcomponent.h"
#include "room/context/roomcontext.h"
#include "room/ui/mainmenuwindow.h"
#include "room/windows/windowfocuschangeevent.h"
#include "showstrokeseditorevent.h"
#include "whiteboardwindow.h"

#include <QQuickItem>

namespace vz {

WhiteboardController::WhiteboardController(RoomComponent *room) : BaseController(room)
{
    for (const QString &id : RoomContext::WhiteboardIds())
        m_boards.insert(id, BoardView());
    if (WhiteboardWindow *window = whiteboardWindow()) {
        window->addEventListener(WindowFocusChangeEvent::EVENT_WINDOWFOCUSCHANGE, this,
                                 [this](Event &e) { handlesWhiteboardWindowFocusChanges(e); });
    }
    if (UiItem *options = room->whiteboardOptions()) {
        options->addEventListener(ShowStrokesEditorEvent::EVENT_SHOWSTROKESEDITOR, this,
                                  [this](Event &e) {
                                      e.stopImmediatePropagation();
                                      showStrokesEditor();
                                  });
    }
    // TODO: hear the whiteboard gateway's board-status, board-selected, document, page,
    // command and shared-video notices, and the board selection, document library and board
    // options events, once the whiteboard gateway and those views exist.
}

WhiteboardController::~WhiteboardController() = default;

WhiteboardWindow *WhiteboardController::whiteboardWindow() const
{
    return qobject_cast<WhiteboardWindow *>(room->whiteboardWindow());
}

const WhiteboardController::BoardView &WhiteboardController::board(const QString &boardId) const
{
    static const BoardView none;
    auto it = m_boards.constFind(boardId);
    return it == m_boards.cend() ? none : *it;
}

void WhiteboardController::clearAllWhiteboards()
{
    const QString emptyMessage =
        Texts::Instance()->textOr(textKey("message.emptyWhiteboard"), QString());
    WhiteboardWindow *window = whiteboardWindow();
    for (const QString &id : RoomContext::WhiteboardIds()) {
        // TODO: remove the board's video player and content and reset its description in the
        // board selection and the pager, once those exist.
        RoomContext::setWhiteboardLoading(RoomContext::whiteboardIdToIndex(id), false);
        m_boards.insert(id, BoardView());
        if (window)
            window->setBoardMessage(id, emptyMessage);
    }
}

void WhiteboardController::showStrokesEditor()
{
    const auto &user = RoomContext::CurrentUser();
    WhiteboardWindow *window = whiteboardWindow();
    if (!window || !user || !user->IsAllowedToWriteInWhiteboard())
        return;
    const BoardView &view = board(RoomContext::CurrentWhiteboardId());
    RoomContext::setShowStrokesEditor(true);
    window->handleShowStrokesEditor(view.scale, view.offset.x(), view.offset.y());
}

void WhiteboardController::handlesWhiteboardWindowFocusChanges(Event &)
{
    WhiteboardWindow *window = whiteboardWindow();
    MainMenuWindow *menu = room->mainMenuWindow();
    if (!window || !menu)
        return;
    if (!window->IsOnFocus() && m_unviewedDocuments) {
        if (!menu->existsDocumentNotification())
            menu->showNewDocumentAnimation();
        return;
    }
    m_unviewedDocuments = false;
    menu->hideNewDocumentAnimation();
}

void WhiteboardController::notifyNewDesktopSharing(const StreamInfo &stream, QQuickItem *view)
{
    DesktopSharing &sharing = m_desktopSharings[stream.StreamPublishedName];
    if (sharing.view && sharing.view != view)
        sharing.view->deleteLater();
    sharing.stream = stream;
    sharing.view = view;
    if (view)
        view->setParent(this);
}

void WhiteboardController::notifyDesktopSharingRemoved(const StreamInfo &stream)
{
    const DesktopSharing sharing = m_desktopSharings.take(stream.StreamPublishedName);
    if (sharing.view) {
        sharing.view->setParentItem(nullptr);
        sharing.view->deleteLater();
    }
}

} // namespace vz
