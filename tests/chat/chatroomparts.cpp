/*
 * Builds the room view that the chat tests share, with plain parts in place of a skin's.
 * addChatRoomParts hangs the named parts on a view that is not yet completed and hands back the
 * chat and menu pointers; makeChatRoom wraps it with creation, sizing and completion.
 */
#include "chatroomparts.h"

#include "people/participantslistwindow.h"
#include "people/permissionsoptionscomponent.h"
#include "people/pollvotingwindow.h"
#include "room/components/edgestrip.h"
#include "room/components/recordingcomponent.h"
#include "streaming/streammingwindow.h"
#include "support/barepart.h"
#include "whiteboard/whiteboardwindow.h"

namespace vz::test {

void addChatRoomParts(RoomComponent *room, ChatWindow *&chat, MainMenuWindow *&menu)
{
    menu = barePart<MainMenuWindow>(room, "mainMenuWindow");
    // These two belong to the menu, so it has to exist first. A plain item has zero size until it
    // is given one.
    barePart<QQuickItem>(menu, "titleRow")->setHeight(60);
    barePart<QQuickItem>(menu, "notifications")->setSize(QSizeF(400, 40));
    // The three column windows hang in this container, not directly on the room.
    QQuickItem *container = barePart<QQuickItem>(room, "windowsContainer");
    chat = barePart<ChatWindow>(container, "chatWindow");
    barePart<StreammingWindow>(container, "videoWindow");
    barePart<WhiteboardWindow>(container, "whiteboardWindow");
    barePart<EdgeStrip>(room, "swapHandlerRightView");
    barePart<EdgeStrip>(room, "swapHandlerLeftView");
    barePart<ParticipantsListWindow>(room, "participantsListWindow");
    barePart<PermissionsOptionsComponent>(room, "permissionSettings");
    barePart<PollVotingWindow>(room, "pollVotingWindow");
    barePart<QQuickItem>(room, "mainMenuBlackOut");
    barePart<RecordingComponent>(room, "recordingComponent");
}

std::unique_ptr<RoomComponent> makeChatRoom(ChatWindow *&chat, MainMenuWindow *&menu)
{
    auto room = std::make_unique<RoomComponent>();
    room->setSize(QSizeF(1024, 768));
    addChatRoomParts(room.get(), chat, menu);
    // Completion comes after the parts are in place, since the controllers that come with it work
    // on them.
    room->completeBare();
    return room;
}

} // namespace vz::test
