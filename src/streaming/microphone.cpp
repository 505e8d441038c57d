/*
 * Keeps a microphone's settings and signals a setting when its value really changes. The gain goes
 * out to the capture object, and the measured level comes back from it through setActivityLevel().
 */
#include "microphone.h"

#include "platform/media/audiocapture.h"

#include <algorithm>
#include <cmath>

namespace vz {

Microphone::Microphone(int index, const QString &name, QObject *parent)
    : QObject(parent), m_index(index), m_name(name)
{}

Microphone::~Microphone() = default;

void Microphone::setRate(int kHz)
{
    if (m_rate == kHz)
        return;
    m_rate = kHz;
    Q_EMIT rateChanged();
}

void Microphone::setSilenceLevel(int level)
{
    if (m_silenceLevel == level)
        return;
    m_silenceLevel = level;
    Q_EMIT silenceLevelChanged();
}

void Microphone::setGain(qreal gain)
{
    // 130 becomes 100 and -5 becomes 0, while NaN or infinity falls back to the current gain and
    // so ends at the comparison below.
    gain = std::isfinite(gain) ? std::clamp<qreal>(gain, 0, 100) : m_gain;
    if (m_gain == gain)
        return;
    m_gain = gain;
    if (m_capture)
        m_capture->setGain(gain);
    Q_EMIT gainChanged();
}

void Microphone::setActivityLevel(qreal level)
{
    // Unlike the gain, a level that is not finite does not keep the old value but counts as
    // silence, 0.
    level = std::isfinite(level) ? std::clamp<qreal>(level, 0, 100) : 0;
    if (m_activityLevel == level)
        return;
    m_activityLevel = level;
    Q_EMIT activityLevelChanged();
}

void Microphone::setCapture(media::AudioCapture *capture)
{
    if (m_capture == capture)
        return;
    if (m_capture)
        disconnect(m_capture, nullptr, this, nullptr);
    m_capture = capture;
    if (m_capture) {
        // The stored gain is applied before the holds move below and may start the device.
        m_capture->setGain(m_gain);
        connect(m_capture, &media::AudioCapture::levelChanged, this,
                [this](int level) { setActivityLevel(level); });
    }
    m_holders.setDevice(capture);
}

void Microphone::hold(QObject *holder)
{
    m_holders.hold(holder);
}

void Microphone::release(QObject *holder)
{
    m_holders.release(holder);
}

bool Microphone::isOpen() const
{
    return m_capture && m_capture->isOpen();
}

} // namespace vz
