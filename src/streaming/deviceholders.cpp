/*
 * Turns a set of distinct holders into matching acquire and release calls on the capture device,
 * one of each per holder.
 */
#include "deviceholders.h"

#include "platform/media/capturedevice.h"

namespace vz {

DeviceHolders::~DeviceHolders()
{
    // Walks a copy, because release() removes entries from m_holders during the loop.
    const QSet<QObject *> holders = m_holders;
    for (QObject *holder : holders)
        release(holder);
}

void DeviceHolders::setDevice(media::CaptureDevice *device)
{
    if (m_device == device)
        return;
    // Three holders mean three releases on the old device and three acquires on the new one.
    for (int i = 0; m_device && i < count(); ++i)
        m_device->release();
    m_device = device;
    for (int i = 0; m_device && i < count(); ++i)
        m_device->acquire();
}

void DeviceHolders::hold(QObject *holder)
{
    if (!holder || m_holders.contains(holder))
        return;
    m_holders.insert(holder);
    QObject::connect(holder, &QObject::destroyed, m_owner, [this, holder] { release(holder); });
    if (m_device)
        m_device->acquire();
}

void DeviceHolders::release(QObject *holder)
{
    if (!m_holders.remove(holder))
        return;
    QObject::disconnect(holder, &QObject::destroyed, m_owner, nullptr);
    if (m_device)
        m_device->release();
}

} // namespace vz
