#pragma once

#include "shell/join/joinroom.h"

#include <QString>

namespace vz {

class DeviceProperties;
class EventDispatcher;

// What the shell uses of the room view: its facade and the dispatcher on which it raises the
// room events ("connectingToRoom", "successEnterRoom", ...). The application object holds one
// for the whole run; the room view's own adapter implements it, tests give a fake.
class ShellRoom : public JoinRoom {
public:
    ~ShellRoom() override = default;

    // The dispatcher the room events are raised on.
    virtual EventDispatcher &roomEvents() = 0;

    // Joins from a launch link; the scheme's length tells where the query begins.
    virtual void startRoomByURL(const QString &link, const QString &urlScheme) = 0;
    // Keeps the device profile in the shared room state.
    virtual void setDeviceProperties(DeviceProperties *properties) = 0;
    // The institution's logo for the room's main menu (an http(s) address or "").
    virtual void setLogo(const QString &address) = 0;
    // The room's size follows the application's screen.
    virtual void setScreenSize(qreal width, qreal height) = 0;
};

} // namespace vz
