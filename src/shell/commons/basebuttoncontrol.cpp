#include "basebuttoncontrol.h"

#include "baselabelcontrol.h"

#include <QMouseEvent>

namespace vz {

BaseButtonControl::BaseButtonControl(QQuickItem *parent) : UiItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setSkinState(QStringLiteral("disabled"));
}

BaseButtonControl::~BaseButtonControl() = default;

void BaseButtonControl::setLabel(const QString &label)
{
    if (m_label == label)
        return;
    m_label = label;
    Q_EMIT labelChanged();
}

void BaseButtonControl::setIsCallToAction(const bool &value)
{
    if (m_isCallToAction == value)
        return;
    m_isCallToAction = value;
    Q_EMIT IsCallToActionChanged();
}

void BaseButtonControl::setIsLoading(const bool &value)
{
    if (m_isLoading != value) {
        m_isLoading = value;
        Q_EMIT IsLoadingChanged();
    }
    if (isViewComplete() && m_loadingLook != m_isLoading) {
        m_loadingLook = m_isLoading;
        Q_EMIT loadingLookChanged();
    }
}

void BaseButtonControl::setFontSize(const qreal &value)
{
    if (m_fontSize == value)
        return;
    m_fontSize = value;
    Q_EMIT FontSizeChanged();
}

void BaseButtonControl::partsReady()
{
    UiItem::partsReady();
    m_labelDisplay = partAs<BaseLabelControl>(QStringLiteral("labelDisplay"));
    m_iconDisplay = partItem(QStringLiteral("iconDisplay"));
    // The look is fixed now; later changes of IsCallToAction leave it as it is.
    if (m_callToActionLook != m_isCallToAction) {
        m_callToActionLook = m_isCallToAction;
        Q_EMIT callToActionLookChanged();
    }
    if (m_loadingLook != m_isLoading) {
        m_loadingLook = m_isLoading;
        Q_EMIT loadingLookChanged();
    }
    updateSkinState();
}

void BaseButtonControl::itemChange(ItemChange change, const ItemChangeData &value)
{
    UiItem::itemChange(change, value);
    if (change == ItemEnabledHasChanged) {
        if (!isEnabled()) {
            setPressed(false);
            setHovered(false);
        }
        updateSkinState();
    }
}

void BaseButtonControl::updateSkinState()
{
    if (!isViewComplete())
        return;
    if (!isEnabled())
        setSkinState(QStringLiteral("disabled"));
    else if (m_pressed && m_pressInside)
        setSkinState(QStringLiteral("down"));
    else if (m_hovered)
        setSkinState(QStringLiteral("over"));
    else
        setSkinState(QStringLiteral("up"));
}

void BaseButtonControl::setPressed(bool pressed)
{
    if (!pressed)
        m_pressInside = false;
    if (m_pressed == pressed)
        return;
    m_pressed = pressed;
    Q_EMIT pressedChanged();
}

void BaseButtonControl::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    Q_EMIT hoveredChanged();
}

void BaseButtonControl::mousePressEvent(QMouseEvent *event)
{
    m_pressInside = true;
    setPressed(true);
    updateSkinState();
    event->accept();
}

void BaseButtonControl::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    m_pressInside = contains(event->position());
    updateSkinState();
}

void BaseButtonControl::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tap = m_pressed && contains(event->position());
    setPressed(false);
    updateSkinState();
    if (!tap)
        return;
    QPointer<BaseButtonControl> self(this);
    dispatchEvent(EVENT_CLICK, true);
    if (self)
        Q_EMIT clicked();
}

void BaseButtonControl::mouseUngrabEvent()
{
    setPressed(false);
    updateSkinState();
}

void BaseButtonControl::hoverEnterEvent(QHoverEvent *)
{
    setHovered(true);
    updateSkinState();
}

void BaseButtonControl::hoverLeaveEvent(QHoverEvent *)
{
    setHovered(false);
    updateSkinState();
}

} // namespace vz
