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
    // The slider thumb's height as a share of its width.
    Q_PROPERTY(qreal THUMB_WIDTH READ thumbWidth CONSTANT)
    Q_PROPERTY(qreal minimumVolume READ minimumVolume CONSTANT)
    Q_PROPERTY(qreal maximumVolume READ maximumVolume CONSTANT)
public:
    // The slider covers the microphone gain's range.
    static constexpr qreal MinimumVolume = 0;
    static constexpr qreal MaximumVolume = 100;
    static constexpr qreal THUMB_WIDTH = 0.35;
    static qreal thumbWidth() { return THUMB_WIDTH; }
    static qreal minimumVolume() { return MinimumVolume; }
    static qreal maximumVolume() { return MaximumVolume; }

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
