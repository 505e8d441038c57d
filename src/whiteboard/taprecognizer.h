#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

namespace vz {

class Timer;

// Turns one touch stream (down, move, up in stage pixels) into single and double taps.
// A touch is a tap while it stays within MOUSE_MOUSE_SENSIBILITY pixels of where it went down
// along each axis (exactly that far still counts). A tap released with no first tap waiting
// starts a DOUBLE_CLICK_TIMER one-shot; a second tap released before it ends gives a double tap
// at once and no single tap; the timer's end gives the single tap. A touch that moved too far is
// neither, and a waiting first tap goes on waiting.
class TapRecognizer : public QObject {
    Q_OBJECT
public:
    static constexpr int DOUBLE_CLICK_TIMER = 300;
    static constexpr qreal MOUSE_MOUSE_SENSIBILITY = 10;

    explicit TapRecognizer(QObject *parent = nullptr);
    ~TapRecognizer() override;

    void down(QPointF stagePos);
    void move(QPointF stagePos);
    void up(QPointF stagePos);

    // Whether a first tap is waiting for a second one.
    bool isFirstTapWaiting() const { return !m_firstClick; }
    // The touch in progress no longer counts as a tap (a second finger came down).
    void abandonTouch() { m_isClick = false; }
    // Drops a waiting first tap and the touch in progress.
    void reset();

Q_SIGNALS:
    void singleTap();
    void doubleTap();

private:
    bool m_firstClick = true;
    bool m_isClick = false;
    qreal m_startX = 0;
    qreal m_startY = 0;
    QPointer<Timer> m_clickTimer;
};

} // namespace vz
