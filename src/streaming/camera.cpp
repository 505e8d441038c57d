/*
 * Keeps one camera's settings and passes the mode on to the capture object, if there is one.
 * Opening and closing are left to the set of holders, which acquires and releases that same
 * object.
 */
#include "camera.h"

#include "platform/media/videocapture.h"

namespace vz {

Camera::Camera(int index, const QString &name, Position position, QObject *parent)
    : QObject(parent), m_index(index), m_name(name), m_position(position)
{}

Camera::~Camera() = default;

void Camera::setMode(int width, int height, int fps)
{
    m_width = width;
    m_height = height;
    m_fps = fps;
    if (m_capture)
        m_capture->setMode(width, height, fps);
}

void Camera::setQuality(int bandwidth, int quality)
{
    m_bandwidth = bandwidth;
    m_quality = quality;
}

void Camera::setCapture(media::VideoCapture *capture)
{
    if (m_capture == capture)
        return;
    if (m_capture)
        disconnect(m_capture, nullptr, this, nullptr);
    m_capture = capture;
    if (m_capture) {
        // A new capture object gets the stored mode before the holds move to it below, so it is
        // not opened at another size first. A mode set while there was no capture object takes
        // effect here.
        m_capture->setMode(m_width, m_height, m_fps);
        connect(m_capture, &media::CaptureDevice::openChanged, this, &Camera::openChanged);
    }
    m_holders.setDevice(capture);
}

void Camera::hold(QObject *holder)
{
    m_holders.hold(holder);
}

void Camera::release(QObject *holder)
{
    m_holders.release(holder);
}

bool Camera::isOpen() const
{
    return m_capture && m_capture->isOpen();
}

} // namespace vz
