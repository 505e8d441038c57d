#pragma once

#include <QString>

#include <memory>

namespace vz {

// Keeps the device from dimming its screen or going to sleep while the user is in a room.
//
// Phones and tablets have a platform switch for this. On desktop Linux the screen saver of the
// session is inhibited over D-Bus (org.freedesktop.ScreenSaver) when Qt's D-Bus module and a
// session bus are there; elsewhere, and without a session bus, keeping awake does nothing.
// A test installs its own backend to see the requests.
//
//     KeepAwake::Instance().setKeepAwake(true);   // on entering the room
//     KeepAwake::Instance().setKeepAwake(false);  // on leaving it
class KeepAwake {
public:
    // What actually switches the device. inhibit() and release() come in turns: the facility
    // calls inhibit() only while released and release() only while inhibited.
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual void inhibit(const QString &reason) = 0;
        virtual void release() = 0;
    };

    static KeepAwake &Instance();

    // Switches keeping awake on or off; repeating the state in force does nothing.
    void setKeepAwake(bool on);
    bool isKeptAwake() const { return m_on; }

    // Replaces the backend (tests); the old one is released first when it held the device
    // awake, and the new one takes over the state in force. Null restores the platform's.
    void setBackend(std::unique_ptr<Backend> backend);

    KeepAwake(const KeepAwake &) = delete;
    KeepAwake &operator=(const KeepAwake &) = delete;

private:
    KeepAwake();
    ~KeepAwake();
    static std::unique_ptr<Backend> platformBackend();

    std::unique_ptr<Backend> m_backend;
    bool m_on = false;
};

} // namespace vz
