#include "chatroomparts.h"

#include "people/participantslistwindow.h"
#include "people/permissionsoptionscomponent.h"
#include "people/pollvotingwindow.h"
#include "room/components/edgestrip.h"
#include "room/components/recordingcomponent.h"
#include "streaming/streammingwindow.h"
#include "whiteboard/whiteboardwindow.h"

namespace vz::test {

namespace {

template <class T> T *part(QQuickItem *parent, const char *name)
{
    auto *item = new T(parent);
    item->setObjectName(QLatin1String(name));
    if constexpr (std::is_base_of_v<UiItem, T>)
        item->completeBare();
    return item;
}

} // namespace

std::unique_ptr<RoomComponent> makeChatRoom(ChatWindow *&chat, MainMenuWindow *&menu)
{
    auto room = std::make_unique<RoomComponent>();
    room->setSize(QSizeF(1024, 768));
    menu = part<MainMenuWindow>(room.get(), "mainMenuWindow");
    part<QQuickItem>(menu, "titleRow")->setHeight(60);
    part<QQuickItem>(menu, "notifications")->setSize(QSizeF(400, 40));
    QQuickItem *container = part<QQuickItem>(room.get(), "windowsContainer");
    chat = part<ChatWindow>(container, "chatWindow");
    part<StreammingWindow>(container, "videoWindow");
    part<WhiteboardWindow>(container, "whiteboardWindow");
    part<EdgeStrip>(room.get(), "swapHandlerRightView");
    part<EdgeStrip>(room.get(), "swapHandlerLeftView");
    part<ParticipantsListWindow>(room.get(), "participantsListWindow");
    part<PermissionsOptionsComponent>(room.get(), "permissionSettings");
    part<PollVotingWindow>(room.get(), "pollVotingWindow");
    part<QQuickItem>(room.get(), "mainMenuBlackOut");
    part<RecordingComponent>(room.get(), "recordingComponent");
    room->completeBare();
    return room;
}

} // namespace vz::test
