/*
 * Captures a freehand stroke: startDraw begins a point list and a live path, moveDraw extends
 * both, and endDraw turns the points into a PaintStroke and empties the pencil.
 */
#include "pencil.h"

namespace vz {

LivePath::LivePath(QPointF start, QRgb colour, double weight)
    : m_colour(colour & 0xFFFFFF), m_weight(weight)
{
    m_path.moveTo(start);
}

void LivePath::lineTo(QPointF point)
{
    const QPointF from = m_path.currentPosition();
    m_path.lineTo(point);
    // Half the pen width plus one spare unit: a weight of 4 widens the area by 3 on each side.
    const double margin = m_weight / 2 + 1;
    Q_EMIT grown(QRectF(from, point).normalized().adjusted(-margin, -margin, margin, margin));
}

Pencil::~Pencil() = default;

std::shared_ptr<LivePath> PaintPencil::startDraw(double x, double y, QRgb colour, double weight)
{
    m_colour = colour;
    m_weight = weight;
    m_points = {QPointF(x, y)};
    m_path = std::make_shared<LivePath>(QPointF(x, y), colour, weight);
    return m_path;
}

void PaintPencil::moveDraw(double x, double y)
{
    if (!m_path)
        return;
    m_path->lineTo(QPointF(x, y));
    m_points.append(QPointF(x, y));
}

std::shared_ptr<Stroke> PaintPencil::endDraw(int counter, double xOffset, double yOffset)
{
    // A tap leaves its point and path in place; the next startDraw replaces them.
    if (m_points.size() < 2 || !m_path)
        return nullptr;
    m_path->lineTo(m_points.last());
    m_points.append(m_points.last());
    QList<QPointF> points = std::exchange(m_points, {});
    m_path.reset();
    if (xOffset != 0 || yOffset != 0) {
        for (QPointF &point : points)
            point -= QPointF(xOffset, yOffset);
    }
    return PaintStroke::fromPoints(points, m_colour, m_weight, counter);
}

} // namespace vz
