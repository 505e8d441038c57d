#pragma once

#include "chat/chatwindow.h"
#include "room/components/roomcomponent.h"
#include "room/ui/mainmenuwindow.h"

#include <memory>

namespace vz::test {

// A bare room view (1024 x 768) with the parts a skin declares: the main menu, the three
// column windows, the edge strips, the participant list, the permission panel, the poll window,
// the blackout and the recording border; its controllers come with it.
std::unique_ptr<RoomComponent> makeChatRoom(ChatWindow *&chat, MainMenuWindow *&menu);

} // namespace vz::test
