#include "tooltipcontrol.h"

#include "platform/time/timer.h"
#include "platform/ui/effect.h"
#include "shell/commons/commonuistyles.h"
#include "tooltipplacement.h"

#include <QEvent>
#include <QQuickWindow>

namespace vz {

TooltipControl::TooltipControl(QQuickItem *parent) : UiItem(parent) {}

TooltipControl::~TooltipControl()
{
    if (m_hoverTarget)
        m_hoverTarget->removeEventFilter(this);
}

void TooltipControl::setContainer(QQuickItem *container)
{
    if (m_container == container)
        return;
    m_container = container;
    Q_EMIT containerChanged();
}

void TooltipControl::setTarget(QQuickItem *target)
{
    if (m_target == target)
        return;
    m_target = target;
    Q_EMIT targetChanged();
    if (isViewComplete()) {
        watchTarget();
        watchTargetGeometry();
        schedulePlacement();
    }
}

void TooltipControl::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    Q_EMIT textChanged();
}

void TooltipControl::setShowOnStart(bool show)
{
    if (m_showOnStart == show)
        return;
    m_showOnStart = show;
    Q_EMIT optionsChanged();
}

void TooltipControl::setShowOnMouseOver(bool show)
{
    if (m_showOnMouseOver == show)
        return;
    m_showOnMouseOver = show;
    Q_EMIT optionsChanged();
}

void TooltipControl::setVerticalAligment(const QString &word)
{
    if (m_verticalAligment == word)
        return;
    m_verticalAligment = word;
    Q_EMIT optionsChanged();
}

void TooltipControl::setHorizontalAligment(const QString &word)
{
    if (m_horizontalAligment == word)
        return;
    m_horizontalAligment = word;
    Q_EMIT optionsChanged();
}

bool TooltipControl::isAutoHideRunning() const
{
    return m_autoHide && m_autoHide->isActive();
}

void TooltipControl::partsReady()
{
    UiItem::partsReady();
    if (!m_showOnStart)
        setOpacity(0);
    watchTarget();
    watchTargetGeometry();
    watchLabel();
    // The first placement follows the first layout pass, as the label's later updates do.
    m_showPending = true;
    schedulePlacement();
}

void TooltipControl::schedulePlacement()
{
    if (window()) {
        polish();
        return;
    }
    if (m_placementQueued)
        return;
    m_placementQueued = true;
    Timer::callLater(0, this, [this]() {
        m_placementQueued = false;
        place();
    });
}

void TooltipControl::updatePolish()
{
    UiItem::updatePolish();
    place();
}

void TooltipControl::watchTargetGeometry()
{
    for (const QMetaObject::Connection &c : std::as_const(m_targetGeometry))
        disconnect(c);
    m_targetGeometry.clear();
    for (QQuickItem *item = m_target; item && item != m_container; item = item->parentItem()) {
        for (auto signal :
             {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged})
            m_targetGeometry << connect(item, signal, this, &TooltipControl::schedulePlacement);
    }
}

void TooltipControl::watchLabel()
{
    m_label = partItem(QStringLiteral("label"));
    disconnect(m_labelWidth);
    disconnect(m_labelHeight);
    if (!m_label)
        return;
    m_labelWidth =
        connect(m_label, &QQuickItem::widthChanged, this, &TooltipControl::updatePlacement);
    m_labelHeight =
        connect(m_label, &QQuickItem::heightChanged, this, &TooltipControl::updatePlacement);
}

void TooltipControl::watchTarget()
{
    if (m_hoverTarget)
        m_hoverTarget->removeEventFilter(this);
    m_hoverTarget = nullptr;
    if (!m_showOnMouseOver || !m_target)
        return;
    m_hoverTarget = m_target;
    m_hoverTarget->setAcceptHoverEvents(true);
    m_hoverTarget->installEventFilter(this);
}

bool TooltipControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_hoverTarget) {
        if (event->type() == QEvent::HoverEnter)
            fadeIn();
        else if (event->type() == QEvent::HoverLeave)
            fadeOut();
    }
    return UiItem::eventFilter(watched, event);
}

QSizeF TooltipControl::screenSize() const
{
    if (QQuickWindow *w = window())
        return QSizeF(w->width(), w->height());
    const QQuickItem *root = m_container ? m_container.data() : this;
    while (root->parentItem())
        root = root->parentItem();
    return root->size();
}

void TooltipControl::updatePlacement()
{
    // A layout update of the label: placed and, with showOnStart, shown again.
    m_showPending = true;
    place();
}

void TooltipControl::place()
{
    if (!m_container || !m_target)
        return;

    TooltipPlacement::Input in;
    in.label = m_label ? m_label->size() : QSizeF(implicitWidth(), implicitHeight());
    in.targetTopLeft = m_target->mapToScene(QPointF(0, 0));
    in.targetWidth = m_target->width();
    in.containerOrigin = m_container->mapToScene(QPointF(0, 0));
    in.screen = screenSize();
    in.padding = CommonUIStyles::Instance()->BaseContainerPadding();
    in.horizontalFactor = TooltipPlacement::alignmentFactor(m_horizontalAligment);
    in.verticalFactor = TooltipPlacement::alignmentFactor(m_verticalAligment);
    if (QQuickItem *bubble = partItem(QStringLiteral("tooltip")))
        in.bubbleGroupWidth = bubble->width() > 0 ? bubble->width() : -1;

    const TooltipPlacement::Result r = TooltipPlacement::compute(in);
    setSize(QSizeF(r.width, r.height));
    QPointF position = r.position;
    if (parentItem() && parentItem() != m_container)
        position = m_container->mapToItem(parentItem(), position);
    setPosition(position);

    m_arrowX = r.arrowTip.x();
    m_arrowY = r.height;
    if (QQuickItem *shadow = partItem(QStringLiteral("tipShadow")))
        shadow->setPosition(r.tipShadow);
    Q_EMIT placed();
    if (QQuickItem *bubble = partItem(QStringLiteral("tooltip")))
        bubble->update();

    if (m_showOnStart && m_showPending)
        startAutoHide();
    m_showPending = false;
}

void TooltipControl::startAutoHide()
{
    fadeIn();
    if (!m_autoHide) {
        m_autoHide = new Timer(AutoHideMs, false, this);
        connect(m_autoHide, &Timer::timeout, this, [this]() {
            fadeOut();
            m_autoHide->stop();
            m_autoHide->deleteLater();
            m_autoHide = nullptr;
        });
    }
    m_autoHide->stop();
    m_autoHide->start(AutoHideMs);
}

void TooltipControl::fadeIn()
{
    if (m_fadeTooltipOut)
        m_fadeTooltipOut->stop();
    if (!m_fadeTooltipIn) {
        m_fadeTooltipIn = Effect::fade(this, 1, m_fadeInDuration);
        m_fadeTooltipIn->setObjectName(QStringLiteral("fadeTooltipIn"));
    }
    m_fadeTooltipIn->play();
}

void TooltipControl::fadeOut()
{
    if (m_fadeTooltipIn)
        m_fadeTooltipIn->stop();
    if (!m_fadeTooltipOut) {
        m_fadeTooltipOut = Effect::fade(this, 0, m_fadeOutDuration);
        m_fadeTooltipOut->setObjectName(QStringLiteral("fadeTooltipOut"));
    }
    m_fadeTooltipOut->play();
}

} // namespace vz
