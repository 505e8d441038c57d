#include "audiofeedbackcontrol.h"

#include <algorithm>
#include <cmath>

namespace vz {

AudioFeedbackControl::AudioFeedbackControl(QQuickItem *parent) : UiItem(parent) {}

AudioFeedbackControl::~AudioFeedbackControl() = default;

void AudioFeedbackControl::setActivity(qreal level)
{
    level = std::isfinite(level) ? std::clamp<qreal>(level, 0, 100) : 0;
    if (m_activity == level)
        return;
    m_activity = level;
    Q_EMIT activityChanged();
}

} // namespace vz
