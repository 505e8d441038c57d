#pragma once

#include "platform/ui/uiitem.h"

#include <QtQml/qqmlregistration.h>

namespace vz {

// One of the room view's two edge strips (swapHandlerLeftView, swapHandlerRightView), which
// catch horizontal swipes at the screen's edges above the column windows. It reports whether
// a pointer is down on it; the room view widens it to the whole screen meanwhile and returns it
// to its rest geometry when the pointer goes up, the touch is cancelled or its grab is taken.
class EdgeStrip : public UiItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool pressed READ isPressed NOTIFY pressedChanged)

public:
    explicit EdgeStrip(QQuickItem *parent = nullptr);
    ~EdgeStrip() override;

    bool isPressed() const { return m_pressed; }
    // The pointer went down or was let go (also by a cancel or a lost grab); for the skin and
    // for tests.
    Q_INVOKABLE void pointerDown();
    Q_INVOKABLE void pointerReleased();

Q_SIGNALS:
    void pressedChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void touchUngrabEvent() override;

private:
    void setPressed(bool pressed);
    bool m_pressed = false;
};

} // namespace vz
