#pragma once

#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace vz {

class PinchRecognizer;
class TapRecognizer;

// The touch surface of the board area: it feeds touch points (a mouse press, drag and release
// counts as one touch) in stage coordinates to a tap recogniser and a pinch recogniser. The
// first finger down is the tap's touch; a second finger makes it no tap. While detached it
// takes no input at all, so that what lies beneath (the drawing canvas) gets the pointer.
class BoardGestureArea : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool attached READ isAttached WRITE setAttached NOTIFY attachedChanged)

public:
    explicit BoardGestureArea(QQuickItem *parent = nullptr);
    ~BoardGestureArea() override;

    TapRecognizer *taps() const { return m_taps; }
    PinchRecognizer *pinch() const { return m_pinch; }

    bool isAttached() const { return m_attached; }
    void setAttached(bool attached);

    // A control lying under the area that takes its own presses (a video's control bar): while
    // it shows, a press on it goes through to it and is neither a tap nor a pinch here.
    void addPassThrough(QQuickItem *item);
    bool passesThrough(QPointF scenePos) const;

Q_SIGNALS:
    void attachedChanged();

protected:
    void touchEvent(QTouchEvent *event) override;
    void touchUngrabEvent() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;

private:
    void pointDown(int id, QPointF stagePos);
    void pointMoved(int id, QPointF stagePos);
    void pointUp(int id, QPointF stagePos);
    void dropPoints();

    static constexpr int MouseTouchId = -1;
    TapRecognizer *m_taps;
    PinchRecognizer *m_pinch;
    bool m_attached = true;
    int m_tapId = 0;
    bool m_hasTapTouch = false;
    int m_down = 0;
    QList<QPointer<QQuickItem>> m_passThrough;
};

} // namespace vz
