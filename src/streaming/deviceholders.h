#pragma once

#include "platform/media/capturedevice.h"

#include <QObject>
#include <QPointer>
#include <QSet>

namespace vz {

// Who holds a camera or a microphone open (a preview, a meter, a broadcast): each holder
// counts once, a destroyed holder lets go by itself, and the shared capture device runs
// while any holder is left.
class DeviceHolders {
public:
    explicit DeviceHolders(QObject *owner) : m_owner(owner) {}
    ~DeviceHolders();
    DeviceHolders(const DeviceHolders &) = delete;
    DeviceHolders &operator=(const DeviceHolders &) = delete;

    // The holds move to the new device.
    void setDevice(media::CaptureDevice *device);
    media::CaptureDevice *device() const { return m_device; }

    void hold(QObject *holder);
    void release(QObject *holder);
    int count() const { return int(m_holders.size()); }

private:
    QObject *m_owner;
    QPointer<media::CaptureDevice> m_device;
    QSet<QObject *> m_holders;
};

} // namespace vz
