#include "strokelayeritem.h"

#include <QPainter>
#include <QQuickWindow>

#include <cmath>

namespace vz {

StrokeLayerItem::StrokeLayerItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setOpaquePainting(false);
    setFillColor(Qt::transparent);
    setZ(Layer);
    m_raster.setPaintedHandler([this](const QRect &pixels) {
        const QSize image = m_raster.image().size();
        if (image.isEmpty())
            return;
        const double fx = width() / image.width(), fy = height() / image.height();
        update(QRectF(pixels.x() * fx, pixels.y() * fy, pixels.width() * fx, pixels.height() * fy)
                   .toAlignedRect());
    });
    applyGeometry();
}

StrokeLayerItem::~StrokeLayerItem() = default;

void StrokeLayerItem::setContentWidth(qreal width)
{
    setContentSize(QSizeF(width, m_contentSize.height()));
}

void StrokeLayerItem::setContentHeight(qreal height)
{
    setContentSize(QSizeF(m_contentSize.width(), height));
}

void StrokeLayerItem::setContentSize(const QSizeF &size)
{
    const QSizeF sound(std::isfinite(size.width()) ? std::max(0.0, size.width()) : 0,
                       std::isfinite(size.height()) ? std::max(0.0, size.height()) : 0);
    if (sound == m_contentSize)
        return;
    m_contentSize = sound;
    applyGeometry();
}

void StrokeLayerItem::setContentScale(qreal scale)
{
    if (!std::isfinite(scale) || scale <= 0 || scale == m_scale)
        return;
    m_scale = scale;
    applyGeometry();
}

void StrokeLayerItem::setDevicePixelRatio(qreal ratio)
{
    m_devicePixelRatio = ratio > 0 ? ratio : 0;
    applyGeometry();
}

void StrokeLayerItem::applyGeometry()
{
    const qreal dpr = m_devicePixelRatio > 0 ? m_devicePixelRatio
                      : window()             ? window()->effectiveDevicePixelRatio()
                                             : 1;
    setSize(m_contentSize * m_scale);
    m_raster.setSuspended(!isVisible());
    m_raster.setGeometry(m_contentSize, m_scale * dpr);
    update();
    Q_EMIT geometryChanged();
}

void StrokeLayerItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged)
        m_raster.setSuspended(!isVisible());
    else if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        applyGeometry();
}

EventDispatcher *StrokeLayerItem::naturalEventParent() const
{
    for (QQuickItem *p = parentItem(); p; p = p->parentItem()) {
        if (auto *dispatcher = dynamic_cast<EventDispatcher *>(p))
            return dispatcher;
    }
    return nullptr;
}

void StrokeLayerItem::addStroke(const StrokePtr &stroke)
{
    m_raster.add(stroke);
}

void StrokeLayerItem::removeStrokes(const StrokeList &strokes)
{
    m_raster.remove(strokes);
}

void StrokeLayerItem::strokeMoved(const Stroke &stroke, const QRectF &oldPaintBounds)
{
    m_raster.moved(stroke, oldPaintBounds);
}

void StrokeLayerItem::raiseClearBoard()
{
    dispatchEvent(QString::fromLatin1(EVENT_CLEARCURRENTWITHEBOARD), true);
}

void StrokeLayerItem::paint(QPainter *painter)
{
    const QImage &image = m_raster.image();
    if (image.isNull())
        return;
    painter->drawImage(QRectF(0, 0, width(), height()), image);
}

} // namespace vz
