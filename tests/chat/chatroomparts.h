#pragma once

#include "chat/chatwindow.h"
#include "room/components/roomcomponent.h"
#include "room/ui/mainmenuwindow.h"

#include <memory>

namespace vz::test {

// The parts a skin declares, on a bare room view not yet completed: the main menu, the three
// column windows, the edge strips, the participant list, the permission panel, the poll window,
// the blackout and the recording border.
void addChatRoomParts(RoomComponent *room, ChatWindow *&chat, MainMenuWindow *&menu);

// A bare room view (1024 x 768) with those parts, completed: its controllers come with it.
std::unique_ptr<RoomComponent> makeChatRoom(ChatWindow *&chat, MainMenuWindow *&menu);

} // namespace vz::test
