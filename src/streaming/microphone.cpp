#include "microphone.h"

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
    gain = std::isfinite(gain) ? std::clamp<qreal>(gain, 0, 100) : m_gain;
    if (m_gain == gain)
        return;
    m_gain = gain;
    Q_EMIT gainChanged();
}

void Microphone::setActivityLevel(qreal level)
{
    level = std::isfinite(level) ? std::clamp<qreal>(level, 0, 100) : 0;
    if (m_activityLevel == level)
        return;
    m_activityLevel = level;
    Q_EMIT activityLevelChanged();
}

} // namespace vz
