#pragma once

#include "stroke.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPainterPath>
#include <QPointF>
#include <QRgb>

#include <memory>

namespace vz {

// The path shown while a finger draws: a polyline with the pencil's colour and weight, in the
// drawing canvas's coordinates. Told on every point so a view can repaint the new piece.
class LivePath : public QObject {
    Q_OBJECT
public:
    LivePath(QPointF start, QRgb colour, double weight);

    const QPainterPath &path() const { return m_path; }
    QColor colour() const { return QColor::fromRgb(m_colour); }
    double weight() const { return m_weight; }
    void lineTo(QPointF point);

Q_SIGNALS:
    // The area the last piece covers, pen included.
    void grown(const QRectF &area);

private:
    QPainterPath m_path;
    QRgb m_colour;
    double m_weight;
};

// A tool that captures a stroke while the finger moves: startDraw at pen down, moveDraw on
// every move, endDraw at pen up.
class Pencil {
public:
    virtual ~Pencil();
    // Returns the live element to show while drawing.
    virtual std::shared_ptr<LivePath> startDraw(double x, double y, QRgb colour, double weight) = 0;
    virtual void moveDraw(double x, double y) = 0;
    // The finished stroke, or nullptr. The offsets (the strokes layer's offset inside the
    // board, in content units) are taken off every point.
    virtual std::shared_ptr<Stroke> endDraw(int counter, double xOffset, double yOffset) = 0;
};

// The freehand pencil: every move adds a point (no smoothing, thinning or minimum distance).
class PaintPencil : public Pencil {
public:
    std::shared_ptr<LivePath> startDraw(double x, double y, QRgb colour, double weight) override;
    void moveDraw(double x, double y) override;
    // None below two points (a tap); otherwise the last point is repeated, so the last
    // segment has length 0, and the pencil starts afresh for a next stroke.
    std::shared_ptr<Stroke> endDraw(int counter, double xOffset, double yOffset) override;

    const QList<QPointF> &points() const { return m_points; }

private:
    std::shared_ptr<LivePath> m_path;
    QList<QPointF> m_points;
    QRgb m_colour = 0;
    double m_weight = 0;
};

} // namespace vz
