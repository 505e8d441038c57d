#pragma once

#include "room/components/roomcomponent.h"
#include "shellroom.h"

#include <QPointer>

#include <memory>

class QQuickItem;

namespace vz {

class Main;

// The shell's way into the room view: RoomComponent's facade and the dispatcher its room
// events are raised on.
class RoomComponentShellRoom : public ShellRoom {
public:
    explicit RoomComponentShellRoom(RoomComponent *view);
    ~RoomComponentShellRoom() override;

    // The room maker of the program (Main::setRoomMaker): hands the device profile to the
    // shared room state, then makes the skinned room view filling `container`.
    static std::unique_ptr<ShellRoom> make(Main &main, QQuickItem *container);

    EventDispatcher &roomEvents() override;
    void startRoomByURL(const QString &link, const QString &urlScheme) override;
    void startRoomByConnectionParameters(const ConnectionParameters &parameters) override;
    void setDeviceProperties(DeviceProperties *properties) override;
    void setLogo(const QString &address) override;
    void setScreenSize(qreal width, qreal height) override;

    RoomComponent *view() const { return m_view; }

private:
    QPointer<RoomComponent> m_view;
};

} // namespace vz
