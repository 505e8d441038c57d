#pragma once

#include "platform/ui/uiitem.h"

#include <QtQml/qqmlregistration.h>

namespace vz {

// The microphone level meter: a background and the level bar feedbackRect, whose extent
// follows `activity`, the level on the capture device's scale from 0 (silence) to 100. Its
// owner writes the level (the main menu every 50 ms while its meter shows).
class AudioFeedbackControl : public UiItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal activity READ activity WRITE setActivity NOTIFY activityChanged)

public:
    explicit AudioFeedbackControl(QQuickItem *parent = nullptr);
    ~AudioFeedbackControl() override;

    qreal activity() const { return m_activity; }
    void setActivity(qreal level);

Q_SIGNALS:
    void activityChanged();

private:
    qreal m_activity = 0;
};

} // namespace vz
