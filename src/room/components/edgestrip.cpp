#include "edgestrip.h"

#include <QMouseEvent>

namespace vz {

EdgeStrip::EdgeStrip(QQuickItem *parent) : UiItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
}

EdgeStrip::~EdgeStrip() = default;

void EdgeStrip::pointerDown()
{
    setPressed(true);
}

void EdgeStrip::pointerReleased()
{
    setPressed(false);
}

void EdgeStrip::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    setPressed(true);
}

void EdgeStrip::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    setPressed(false);
}

void EdgeStrip::mouseUngrabEvent()
{
    setPressed(false);
}

void EdgeStrip::touchUngrabEvent()
{
    setPressed(false);
}

void EdgeStrip::setPressed(bool pressed)
{
    if (m_pressed == pressed)
        return;
    m_pressed = pressed;
    Q_EMIT pressedChanged();
}

} // namespace vz
