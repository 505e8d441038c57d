/*
 * Fills a white shape with two rounded upper corners, limiting the radius so that the arcs fit the
 * item.
 */
#include "tilemaskshape.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace vz {

TileMaskShape::TileMaskShape(qreal radius, QQuickItem *parent)
    : QQuickPaintedItem(parent), m_radius(std::max<qreal>(0, radius))
{
    setAntialiasing(true);
}

TileMaskShape::~TileMaskShape() = default;

void TileMaskShape::paint(QPainter *painter)
{
    const qreal w = width();
    const qreal h = height();
    // With radius 10 on a 12 by 40 item this gives 6, so the two arcs meet at the top centre.
    const qreal r = std::min({m_radius, w / 2, h});
    QPainterPath path;
    path.moveTo(0, h);
    path.lineTo(0, r);
    // Qt counts angles counter-clockwise from three o'clock, so 180 with a sweep of -90 runs from
    // the left edge to the top.
    path.arcTo(QRectF(0, 0, 2 * r, 2 * r), 180, -90);
    path.lineTo(w - r, 0);
    path.arcTo(QRectF(w - 2 * r, 0, 2 * r, 2 * r), 90, -90);
    path.lineTo(w, h);
    path.closeSubpath();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path, Qt::white);
}

} // namespace vz
