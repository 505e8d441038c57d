#include "audiovolumecontrol.h"

#include "micvolumechanged.h"

#include <algorithm>

namespace vz {

AudioVolumeControl::AudioVolumeControl(QQuickItem *parent) : UiItem(parent) {}

void AudioVolumeControl::setActivityLevel(qreal level)
{
    if (qFuzzyCompare(m_activityLevel + 1, level + 1))
        return;
    m_activityLevel = level;
    Q_EMIT activityLevelChanged();
}

void AudioVolumeControl::setVolume(qreal volume)
{
    volume = std::clamp(volume, MinimumVolume, MaximumVolume);
    if (qFuzzyCompare(m_volume + 1, volume + 1))
        return;
    m_volume = volume;
    Q_EMIT volumeChanged();
}

void AudioVolumeControl::userMovedSlider(qreal volume)
{
    setVolume(volume);
    dispatchEvent(MicVolumeChanged(m_volume));
}

} // namespace vz
