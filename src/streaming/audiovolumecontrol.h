#pragma once

#include "platform/ui/uiitem.h"

#include <QtQml/qqmlregistration.h>

namespace vz {

// The gain control of the configuration screen: a microphone picture (camMutedIcon), the level
// meter feedbackControl showing activityLevel, and the vertical slider volumeSlider. Only the
// user's moves of the slider raise MicVolumeChanged; setVolume() puts it at a value quietly.
class AudioVolumeControl : public UiItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        qreal activityLevel READ activityLevel WRITE setActivityLevel NOTIFY activityLevelChanged)
    Q_PROPERTY(qreal volume READ volume NOTIFY volumeChanged)
public:
    // The slider covers the microphone gain's range.
    static constexpr qreal MinimumVolume = 0;
    static constexpr qreal MaximumVolume = 100;

    explicit AudioVolumeControl(QQuickItem *parent = nullptr);

    qreal activityLevel() const { return m_activityLevel; }
    void setActivityLevel(qreal level);
    qreal volume() const { return m_volume; }
    void setVolume(qreal volume);
    // The slider moved by the user (the skin calls it); raises MicVolumeChanged.
    Q_INVOKABLE void userMovedSlider(qreal volume);

Q_SIGNALS:
    void activityLevelChanged();
    void volumeChanged();

private:
    qreal m_activityLevel = 0;
    qreal m_volume = 50;
};

} // namespace vz
