#pragma once

#include "platform/ui/uiitem.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vz {

class Effect;

// The full-screen border that flashes once the user has started a recording: one rectangle
// recordingBorders stroked in RecordingBorders (0xCD3B3B), shown while RecordingBorderVisible
// is set. startRecordingBordersAnimation() shows it and plays showRecordingBorders, a finite
// blink; when it ends the component raises "showRecordingDot" (plain, not bubbling) and hides
// the border again. The skin binds the rectangle's opacity to borderAlpha.
class RecordingComponent : public UiItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool RecordingBorderVisible READ RecordingBorderVisible NOTIFY
                   RecordingBorderVisibleChanged)
    Q_PROPERTY(bool recordingBorderVisible READ RecordingBorderVisible NOTIFY
                   RecordingBorderVisibleChanged)
    Q_PROPERTY(qreal borderAlpha READ borderAlpha WRITE setBorderAlpha NOTIFY borderAlphaChanged)
    // The blink: how many times the border fades out and back in, and each half's duration.
    Q_PROPERTY(int blinkCount MEMBER m_blinkCount NOTIFY animationChanged)
    Q_PROPERTY(int blinkHalfDuration MEMBER m_blinkHalfDuration NOTIFY animationChanged)

public:
    static inline const QString EVENT_SHOWRECORDINGDOT = QStringLiteral("showRecordingDot");

    explicit RecordingComponent(QQuickItem *parent = nullptr);
    ~RecordingComponent() override;

    Q_INVOKABLE void startRecordingBordersAnimation();

    bool RecordingBorderVisible() const { return m_recordingBorderVisible; }
    qreal borderAlpha() const { return m_borderAlpha; }
    void setBorderAlpha(qreal alpha);
    bool isAnimating() const;
    // The whole animation's length.
    int animationDuration() const { return 2 * m_blinkCount * m_blinkHalfDuration; }

Q_SIGNALS:
    void RecordingBorderVisibleChanged();
    void borderAlphaChanged();
    void animationChanged();

private:
    void setRecordingBorderVisible(bool visible);
    void animationEnded();

    bool m_recordingBorderVisible = false;
    qreal m_borderAlpha = 1;
    int m_blinkCount = 3;
    int m_blinkHalfDuration = 350;
    QPointer<Effect> m_showRecordingBorders;
};

} // namespace vz
