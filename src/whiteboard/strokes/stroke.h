#pragma once

#include <QJsonArray>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <QString>
#include <QTransform>

#include <memory>
#include <vector>

class QPainter;

namespace vz {

class Stroke;
class StrokeLayer;
using StrokePtr = std::shared_ptr<Stroke>;
// A board's strokes, oldest first: later strokes lie above earlier ones.
using StrokeList = QList<StrokePtr>;

// One stroke of a board, built from the parameter list it travels in. Element 0 names the
// kind; the last six elements are the trailer: counter, x, y, width, height and name. Each
// kind keeps what it draws from in plain fields; the list itself is kept as received (a
// refresh replaces it), so elements never read travel on untouched.
//
// Drawing is done by the board's strokes layer, which calls paint() with a painter in
// content units. Two rendering choices hold for every kind: bounds() are the geometry's
// bounds without the pen width (paintBounds() adds it), and on a "size" the pen scales with
// the element.
class Stroke : public std::enable_shared_from_this<Stroke> {
public:
    Stroke(const Stroke &) = delete;
    Stroke &operator=(const Stroke &) = delete;
    virtual ~Stroke();

    // The stroke of the kind in element 0, or nullptr: an unknown kind, a list shorter than
    // its kind's layout, a value of the wrong type, a non-finite number or one beyond the
    // limits in strokelimits.h.
    static StrokePtr fromParameters(const QJsonArray &parameters);

    const QJsonArray &Parameters() const { return m_parameters; }
    const QString &Name() const { return m_name; }
    int Counter() const { return m_counter; }
    double X() const { return m_x; }
    double Y() const { return m_y; }
    double Width() const { return m_width; }
    double Height() const { return m_height; }
    // The trailer's width and height when the stroke was built (its drawn size).
    double DrawnWidth() const { return m_drawnWidth; }
    double DrawnHeight() const { return m_drawnHeight; }
    QString kind() const { return m_parameters.at(0).toString(); }

    // Puts the stroke on the layer, above what is there.
    void draw(StrokeLayer &layer);
    // Re-sizes and moves the stroke after the trailer of `parameters` (a "size" command's
    // list) and repaints it on the layer. A malformed list changes nothing and returns false.
    bool refresh(StrokeLayer &layer, const QJsonArray &parameters);

    // Paints the stroke; the painter is in content units and is left as it was found.
    virtual void paint(QPainter &painter) const = 0;
    // Where the stroke lies, in content units, without the pen width.
    QRectF bounds() const;
    // Everything paint() may touch, in content units.
    QRectF paintBounds() const;

protected:
    struct Trailer {
        int counter = 0;
        double x = 0, y = 0, width = 0, height = 0;
        QString name;
    };
    Stroke(const QJsonArray &parameters, const Trailer &trailer);

    // The geometry's bounds before the placement transform.
    virtual QRectF geometryBounds() const = 0;
    virtual double penWidth() const { return 0; }
    // Re-places the element for a new trailer; the default scales it relative to the drawn
    // size and puts its bounds' top-left corner at the new (x, y).
    virtual void place(double sx, double sy);
    // The kind's own checks of a "size" list (its layout length).
    virtual qsizetype layoutLength() const = 0;

    // Geometry to screen: identity until the first "size".
    QTransform m_placement;

private:
    friend class StrokeParser;
    QJsonArray m_parameters;
    QString m_name;
    int m_counter = 0;
    double m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    double m_drawnWidth = 0, m_drawnHeight = 0;
};

// "paint": a freehand polyline.
class PaintStroke : public Stroke {
public:
    static constexpr qsizetype Layout = 11;
    PaintStroke(const QJsonArray &parameters, const Trailer &trailer, std::vector<QPointF> points,
                double weight, QRgb colour);
    // The freehand stroke of the captured points p0 ... pk (k at least 1): integer segments,
    // the box over p0 ... pk-1, named "paint" + counter. nullptr with fewer than two points.
    static std::shared_ptr<PaintStroke> fromPoints(const QList<QPointF> &points, QRgb colour,
                                                   double weight, int counter);
    // Rounds to the nearest integer, halves upwards: 7.5 gives 8, -0.5 gives 0.
    static double roundHalfUp(double v);

    void paint(QPainter &painter) const override;
    // The polyline's vertices: both ends of every segment, in order.
    const std::vector<QPointF> &points() const { return m_points; }
    double weight() const { return m_weight; }
    QRgb colour() const { return m_colour; }

protected:
    QRectF geometryBounds() const override;
    double penWidth() const override { return m_weight; }
    qsizetype layoutLength() const override { return Layout; }

private:
    std::vector<QPointF> m_points;
    QRectF m_geometryBounds;
    double m_weight;
    QRgb m_colour;
};

// "line": a straight line.
class LineStroke : public Stroke {
public:
    static constexpr qsizetype Layout = 14;
    LineStroke(const QJsonArray &parameters, const Trailer &trailer, QLineF line, double weight,
               QRgb colour);
    void paint(QPainter &painter) const override;
    virtual double opacity() const { return 1; }
    QLineF line() const { return m_line; }

protected:
    QRectF geometryBounds() const override;
    double penWidth() const override { return m_weight; }
    qsizetype layoutLength() const override { return Layout; }

private:
    QLineF m_line;
    double m_weight;
    QRgb m_colour;
};

// "uline": a line at the common window alpha.
class ULineStroke : public LineStroke {
public:
    using LineStroke::LineStroke;
    double opacity() const override;
};

// "rectangle": an outlined box, filled when its has-fill flag says so.
class RectangleStroke : public Stroke {
public:
    static constexpr qsizetype Layout = 12;
    struct Look {
        QRgb lineColour = 0;
        double weight = 0;
        QRgb fillColour = 0;
        bool filled = false;
    };
    RectangleStroke(const QJsonArray &parameters, const Trailer &trailer, const Look &look);
    void paint(QPainter &painter) const override;

protected:
    virtual void paintShape(QPainter &painter, const QRectF &box) const;
    QRectF geometryBounds() const override { return m_box; }
    double penWidth() const override { return m_look.weight; }
    qsizetype layoutLength() const override { return Layout; }

private:
    QRectF m_box;
    Look m_look;
};

// "ellipse": the ellipse inscribed in the box, outlined and filled like a rectangle.
class EllipseStroke : public RectangleStroke {
public:
    using RectangleStroke::RectangleStroke;

protected:
    void paintShape(QPainter &painter, const QRectF &box) const override;
};

// "drawarrow": a filled shaft 0.8 L x 0.15 L with a triangular head, rotated to point from
// the tail (x1, y1) to the tip (x2, y2). An arrow of length 0 shows nothing.
class ArrowStroke : public Stroke {
public:
    static constexpr qsizetype Layout = 14;
    ArrowStroke(const QJsonArray &parameters, const Trailer &trailer, double dx, double dy,
                double weight, QRgb colour);
    void paint(QPainter &painter) const override;
    double length() const { return m_length; }
    // Degrees, as drawn; a "size" keeps it.
    double rotation() const { return m_rotation; }
    // The outer box's top-left corner.
    QPointF origin() const { return m_origin; }
    // The rotation and the corner for a direction (dx, dy) and a box corner (x, y).
    static void orient(double dx, double dy, double x, double y, double &rotation, QPointF &origin);

protected:
    QRectF geometryBounds() const override;
    double penWidth() const override { return m_weight; }
    void place(double sx, double sy) override;
    qsizetype layoutLength() const override { return Layout; }

private:
    void setPlacement(double sx, double sy);
    double m_dx, m_dy, m_length;
    double m_rotation = 0;
    QPointF m_origin;
    double m_weight;
    QRgb m_colour;
};

// "letter": a plain text label in the application's font, clipped to its box.
class LetterStroke : public Stroke {
public:
    static constexpr qsizetype Layout = 11;
    struct Look {
        QString text;
        QRgb colour = 0;
        double fontSize = 0;
        bool italic = false;
        bool bold = false;
    };
    LetterStroke(const QJsonArray &parameters, const Trailer &trailer, Look look);
    void paint(QPainter &painter) const override;
    const Look &look() const { return m_look; }
    QRectF box() const { return m_box; }

protected:
    QRectF geometryBounds() const override { return m_box; }
    // Moved to the new (x, y) and given the new width and height; the text size stays.
    void place(double sx, double sy) override;
    qsizetype layoutLength() const override { return Layout; }

private:
    QRectF m_box;
    Look m_look;
};

} // namespace vz
