#pragma once

#include <QQuickPaintedItem>

namespace vz {

// The filled shape a tile's video is cut to: a rectangle whose top-left and top-right corners
// are rounded with `radius` and whose bottom corners are square.
class TileMaskShape : public QQuickPaintedItem {
    Q_OBJECT
public:
    explicit TileMaskShape(qreal radius, QQuickItem *parent = nullptr);
    ~TileMaskShape() override;

    qreal radius() const { return m_radius; }
    void paint(QPainter *painter) override;

private:
    qreal m_radius;
};

} // namespace vz
