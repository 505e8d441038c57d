/*
 * Counts holders so that the first acquire() opens the device and the last release() closes it,
 * ignoring surplus releases.
 */
#include "capturedevice.h"

namespace vz::media {

CaptureDevice::~CaptureDevice() = default;

void CaptureDevice::acquire()
{
    if (m_holders++ > 0)
        return;
    ++m_openCount;
    openDevice();
    Q_EMIT openChanged();
}

void CaptureDevice::release()
{
    if (m_holders <= 0 || --m_holders > 0)
        return;
    closeDevice();
    Q_EMIT openChanged();
}

} // namespace vz::media
