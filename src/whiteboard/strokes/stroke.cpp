/*
 * Turns parameter lists into strokes and paints them. StrokeParser picks the kind from the first
 * element, reads fields by position under a limit, and yields nullptr for a malformed list;
 * strokes captured locally take the same route, since fromPoints builds a list first. A stroke
 * keeps its shape as first drawn, and refresh mostly changes the placement transform, measured
 * against the drawn size, then tells the layer which area it left. Arrows and letters place
 * themselves in their own way. The paint methods work in content coordinates on top of whatever
 * transform the painter already carries.
 */
#include "stroke.h"

#include "shell/commons/commonuistyles.h"
#include "strokelayer.h"
#include "strokelimits.h"

#include <QFont>
#include <QGuiApplication>
#include <QJsonValue>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>

namespace vz {

StrokeLayer::~StrokeLayer() = default;

// Reads a parameter list by position; any bad element marks the whole read as failed, so a
// stroke is either built from a sound list or not at all.
class StrokeParser {
public:
    explicit StrokeParser(const QJsonArray &list) : m_list(list) {}

    bool ok() const { return m_ok; }
    void fail() { m_ok = false; }

    // An index past the end gives an undefined value, which is not a double, so a list that is too
    // short fails here instead of being read out of bounds. The limit itself is still accepted.
    double number(qsizetype i, double limit)
    {
        const QJsonValue v = m_list.at(i);
        const double d = v.toDouble();
        if (!v.isDouble() || !std::isfinite(d) || std::fabs(d) > limit) {
            m_ok = false;
            return 0;
        }
        return d;
    }
    double nonNegative(qsizetype i, double limit)
    {
        const double d = number(i, limit);
        if (d < 0)
            m_ok = false;
        return m_ok ? d : 0;
    }
    QRgb colour(qsizetype i)
    {
        // Only the low 24 bits are kept: 0xFF112233 becomes 0x112233, and -1 becomes 0xFFFFFF. The
        // step through qint64 holds the whole range, which a 32-bit int would not.
        const double d = number(i, double(0xFFFFFFFF));
        return m_ok ? QRgb(qint64(d) & 0xFFFFFF) : 0;
    }
    // A flag is a boolean or a number; anything else is malformed.
    QJsonValue flag(qsizetype i)
    {
        const QJsonValue v = m_list.at(i);
        if (!v.isBool() && !(v.isDouble() && std::isfinite(v.toDouble())))
            m_ok = false;
        return v;
    }
    QString text(qsizetype i, qsizetype maxLength)
    {
        const QJsonValue v = m_list.at(i);
        if (!v.isString() || v.toString().size() > maxLength) {
            m_ok = false;
            return {};
        }
        return v.toString();
    }
    // The trailer, read from the end of a list of at least `layout` elements.
    Stroke::Trailer trailer(qsizetype layout)
    {
        Stroke::Trailer t;
        const qsizetype n = m_list.size();
        // Checked before any read, so n - 6 cannot go below 0. In the 11 elements fromPoints
        // writes, the counter is at 5 and the name at 10.
        if (n < layout || n < 6) {
            m_ok = false;
            return t;
        }
        t.counter = int(std::floor(number(n - 6, strokelimits::MaxCounter)));
        t.x = number(n - 5, strokelimits::MaxCoordinate);
        t.y = number(n - 4, strokelimits::MaxCoordinate);
        t.width = number(n - 3, strokelimits::MaxCoordinate);
        t.height = number(n - 2, strokelimits::MaxCoordinate);
        t.name = text(n - 1, strokelimits::MaxTextLength);
        return t;
    }

    static StrokePtr parse(const QJsonArray &list);

private:
    const QJsonArray &m_list;
    bool m_ok = true;
};

namespace {

// Differs from equalsOne on other numbers: a flag of 2 turns the line on here, but would not fill
// the shape there.
bool isOn(const QJsonValue &flag)
{
    return flag.isBool() ? flag.toBool() : flag.toDouble() != 0;
}

bool equalsOne(const QJsonValue &flag)
{
    return flag.isBool() ? flag.toBool() : flag.toDouble() == 1;
}

// fromRgb ignores the alpha bits and makes an opaque colour, so colours masked to 24 bits still
// paint solid.
QPen strokePen(QRgb colour, double weight)
{
    QPen pen(QColor::fromRgb(colour), weight);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

std::shared_ptr<PaintStroke> parsePaint(StrokeParser &p, const QJsonArray &list)
{
    const auto t = p.trailer(PaintStroke::Layout);
    if (!p.ok())
        return nullptr;
    const QJsonValue segmentsValue = list.at(1);
    if (!segmentsValue.isArray()) {
        p.fail();
        return nullptr;
    }
    const QJsonArray segments = segmentsValue.toArray();
    if (segments.size() > strokelimits::MaxSegments) {
        p.fail();
        return nullptr;
    }
    const double weight = p.nonNegative(3, strokelimits::MaxLineWeight);
    const QRgb colour = p.colour(4);
    std::vector<QPointF> points;
    points.reserve(size_t(segments.size()) * 2);
    for (const QJsonValue &segmentValue : segments) {
        const QJsonArray segment = segmentValue.toArray();
        if (!segmentValue.isArray() || segment.size() < 5) {
            p.fail();
            return nullptr;
        }
        // A parser of its own, because indices count within the segment; its failure has to be
        // handed on to p.
        StrokeParser s(segment);
        const QPointF from(s.number(1, strokelimits::MaxCoordinate),
                           s.number(2, strokelimits::MaxCoordinate));
        const QPointF to(s.number(3, strokelimits::MaxCoordinate),
                         s.number(4, strokelimits::MaxCoordinate));
        if (!s.ok()) {
            p.fail();
            return nullptr;
        }
        // Both ends are kept, so n segments make 2n points, and paint draws them as one polyline:
        // a segment that starts where the last ended adds only a zero-length piece.
        points.push_back(from);
        points.push_back(to);
    }
    if (!p.ok())
        return nullptr;
    return std::make_shared<PaintStroke>(list, t, std::move(points), weight, colour);
}

template <class LineKind> StrokePtr parseLine(StrokeParser &p, const QJsonArray &list)
{
    const auto t = p.trailer(LineKind::Layout);
    const double weight = p.nonNegative(2, strokelimits::MaxLineWeight);
    const QRgb colour = p.colour(3);
    const QLineF line(
        p.number(4, strokelimits::MaxCoordinate), p.number(5, strokelimits::MaxCoordinate),
        p.number(6, strokelimits::MaxCoordinate), p.number(7, strokelimits::MaxCoordinate));
    if (!p.ok())
        return nullptr;
    if constexpr (std::is_same_v<LineKind, ArrowStroke>)
        return std::make_shared<ArrowStroke>(list, t, line.dx(), line.dy(), weight, colour);
    else
        return std::make_shared<LineKind>(list, t, line, weight, colour);
}

template <class BoxKind> StrokePtr parseBox(StrokeParser &p, const QJsonArray &list)
{
    const auto t = p.trailer(BoxKind::Layout);
    RectangleStroke::Look look;
    look.weight = p.nonNegative(2, strokelimits::MaxLineWeight);
    look.fillColour = p.colour(3);
    const QRgb lineColour = p.colour(1);
    const bool hasLine = isOn(p.flag(4));
    look.filled = equalsOne(p.flag(5));
    // The flag picks the outline's colour, not its presence: off means black, and it takes a
    // weight of 0 for RectangleStroke::paint to leave the outline out.
    look.lineColour = hasLine ? lineColour : 0x000000;
    if (!p.ok())
        return nullptr;
    return std::make_shared<BoxKind>(list, t, look);
}

StrokePtr parseLetter(StrokeParser &p, const QJsonArray &list)
{
    const auto t = p.trailer(LetterStroke::Layout);
    LetterStroke::Look look;
    look.text = p.text(1, strokelimits::MaxTextLength);
    look.colour = p.colour(2);
    look.fontSize = p.nonNegative(3, strokelimits::MaxFontSize);
    // A style that is not a text leaves the label upright and of normal weight.
    const QString style = list.at(4).toString();
    look.italic = style.contains(QLatin1StringView("italic"));
    look.bold = style.contains(QLatin1StringView("bold"));
    if (!p.ok())
        return nullptr;
    return std::make_shared<LetterStroke>(list, t, std::move(look));
}

} // namespace

// The kind must match exactly. An unknown one, or the undefined first element of an empty list,
// falls through to nullptr.
StrokePtr StrokeParser::parse(const QJsonArray &list)
{
    StrokeParser p(list);
    const QJsonValue kind = list.at(0);
    if (kind == QJsonValue(QStringLiteral("paint")))
        return parsePaint(p, list);
    if (kind == QJsonValue(QStringLiteral("line")))
        return parseLine<LineStroke>(p, list);
    if (kind == QJsonValue(QStringLiteral("uline")))
        return parseLine<ULineStroke>(p, list);
    if (kind == QJsonValue(QStringLiteral("drawarrow")))
        return parseLine<ArrowStroke>(p, list);
    if (kind == QJsonValue(QStringLiteral("rectangle")))
        return parseBox<RectangleStroke>(p, list);
    if (kind == QJsonValue(QStringLiteral("ellipse")))
        return parseBox<EllipseStroke>(p, list);
    if (kind == QJsonValue(QStringLiteral("letter")))
        return parseLetter(p, list);
    return nullptr;
}

// Stroke

Stroke::Stroke(const QJsonArray &parameters, const Trailer &trailer)
    : m_parameters(parameters), m_name(trailer.name), m_counter(trailer.counter), m_x(trailer.x),
      m_y(trailer.y), m_width(trailer.width), m_height(trailer.height), m_drawnWidth(trailer.width),
      m_drawnHeight(trailer.height)
{}

Stroke::~Stroke() = default;

StrokePtr Stroke::fromParameters(const QJsonArray &parameters)
{
    return StrokeParser::parse(parameters);
}

// Needs a stroke already held by a shared_ptr, as the parsers make them; shared_from_this throws
// otherwise.
void Stroke::draw(StrokeLayer &layer)
{
    layer.addStroke(shared_from_this());
}

// Takes only position and size from the new list, and changes nothing when the list is refused.
// The scale is measured against the size first drawn, so it does not build up: a stroke drawn 100
// wide gets sx 2 for a width of 200, and 0.5 for a later width of 50. Counter and name stay as
// they were.
bool Stroke::refresh(StrokeLayer &layer, const QJsonArray &parameters)
{
    StrokeParser p(parameters);
    const Trailer t = p.trailer(layoutLength());
    // Along an axis drawn at 0 the scale stays 1.
    const double sx = m_drawnWidth == 0 ? 1 : t.width / m_drawnWidth;
    const double sy = m_drawnHeight == 0 ? 1 : t.height / m_drawnHeight;
    if (!p.ok() || !std::isfinite(sx) || !std::isfinite(sy) ||
        std::fabs(sx) > strokelimits::MaxSizeRatio || std::fabs(sy) > strokelimits::MaxSizeRatio)
        return false;
    // Must be read before place, which changes the transform that the bounds are derived from; the
    // layer gets it to know the area the stroke left.
    const QRectF before = paintBounds();
    m_parameters = parameters;
    m_x = t.x;
    m_y = t.y;
    m_width = t.width;
    m_height = t.height;
    place(sx, sy);
    layer.strokeMoved(*this, before);
    return true;
}

// Factors apply left to right: drawn corner to 0, scale, then move to x, y. With a drawn corner at
// (10, 20), scale 2 by 1 and a new position (30, 40), the point (60, 20) goes to (50, 0), (100, 0)
// and (130, 40).
void Stroke::place(double sx, double sy)
{
    const QRectF drawn = geometryBounds();
    m_placement = QTransform::fromTranslate(-drawn.x(), -drawn.y()) *
                  QTransform::fromScale(sx, sy) * QTransform::fromTranslate(m_x, m_y);
}

QRectF Stroke::bounds() const
{
    return m_placement.mapRect(geometryBounds());
}

QRectF Stroke::paintBounds() const
{
    // The pen scales with the element, so its reach does too; one unit more for smoothing.
    const double scale = std::max(std::fabs(m_placement.m11()) + std::fabs(m_placement.m21()),
                                  std::fabs(m_placement.m12()) + std::fabs(m_placement.m22()));
    // Weight 4 at scale 3 gives 4 / 2 * 3 + 1 = 7. Shrinking does not reduce the margin, as the
    // scale counts as at least 1 here.
    const double margin = penWidth() / 2 * std::max(1.0, scale) + 1;
    return bounds().adjusted(-margin, -margin, margin, margin);
}

// PaintStroke

PaintStroke::PaintStroke(const QJsonArray &parameters, const Trailer &trailer,
                         std::vector<QPointF> points, double weight, QRgb colour)
    : Stroke(parameters, trailer), m_points(std::move(points)), m_weight(weight), m_colour(colour)
{
    if (!m_points.empty()) {
        double minX = m_points.front().x(), maxX = minX;
        double minY = m_points.front().y(), maxY = minY;
        for (const QPointF &pt : m_points) {
            minX = std::min(minX, pt.x());
            maxX = std::max(maxX, pt.x());
            minY = std::min(minY, pt.y());
            maxY = std::max(maxY, pt.y());
        }
        m_geometryBounds = QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
    }
}

double PaintStroke::roundHalfUp(double v)
{
    // Halves go up for negative values too: -2.5 becomes -2, where std::round gives -3.
    return std::floor(v + 0.5);
}

// Points (1, 1), (4, 5), (4, 5) give two segments and a box at 1, 1 of size 3 by 4. Parsing the
// finished list applies the same limits as for any other list, so too many segments or points too
// far out also give nullptr.
std::shared_ptr<PaintStroke> PaintStroke::fromPoints(const QList<QPointF> &points, QRgb colour,
                                                     double weight, int counter)
{
    if (points.size() < 2)
        return nullptr;
    QJsonArray segments;
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        segments.append(QJsonArray{QStringLiteral("point"), roundHalfUp(points[i].x()),
                                   roundHalfUp(points[i].y()), roundHalfUp(points[i + 1].x()),
                                   roundHalfUp(points[i + 1].y())});
    }
    // The box over p0 ... pk-1: the pencil repeats its last point, so that covers them all.
    double minX = points[0].x(), maxX = minX, minY = points[0].y(), maxY = minY;
    for (qsizetype i = 1; i + 1 < points.size(); ++i) {
        minX = std::min(minX, points[i].x());
        maxX = std::max(maxX, points[i].x());
        minY = std::min(minY, points[i].y());
        maxY = std::max(maxY, points[i].y());
    }
    const QJsonArray parameters{QStringLiteral("paint"),
                                segments,
                                0,
                                roundHalfUp(weight),
                                double(colour & 0xFFFFFF),
                                counter,
                                roundHalfUp(minX),
                                roundHalfUp(minY),
                                roundHalfUp(maxX - minX),
                                roundHalfUp(maxY - minY),
                                QStringLiteral("paint") + QString::number(counter)};
    return std::static_pointer_cast<PaintStroke>(fromParameters(parameters));
}

QRectF PaintStroke::geometryBounds() const
{
    return m_geometryBounds;
}

void PaintStroke::paint(QPainter &painter) const
{
    if (m_points.empty())
        return;
    painter.save();
    // The true combines with the painter's transform instead of replacing it, so a scale or offset
    // set by the caller still applies.
    painter.setTransform(m_placement, true);
    painter.setPen(strokePen(m_colour, m_weight));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(m_points.data(), int(m_points.size()));
    painter.restore();
}

// LineStroke

LineStroke::LineStroke(const QJsonArray &parameters, const Trailer &trailer, QLineF line,
                       double weight, QRgb colour)
    : Stroke(parameters, trailer), m_line(line), m_weight(weight), m_colour(colour)
{}

QRectF LineStroke::geometryBounds() const
{
    // A line may run up or to the left, which gives negative sides: (10, 50) to (40, 20) is
    // normalized to a 30 by 30 box at (10, 20).
    return QRectF(m_line.p1(), m_line.p2()).normalized();
}

void LineStroke::paint(QPainter &painter) const
{
    painter.save();
    painter.setTransform(m_placement, true);
    painter.setOpacity(painter.opacity() * opacity());
    painter.setPen(strokePen(m_colour, m_weight));
    painter.drawLine(m_line);
    painter.restore();
}

double ULineStroke::opacity() const
{
    return CommonUIStyles::BaseWindowAlpha;
}

// RectangleStroke and EllipseStroke

RectangleStroke::RectangleStroke(const QJsonArray &parameters, const Trailer &trailer,
                                 const Look &look)
    : Stroke(parameters, trailer), m_box(trailer.x, trailer.y, trailer.width, trailer.height),
      m_look(look)
{}

void RectangleStroke::paint(QPainter &painter) const
{
    painter.save();
    painter.setTransform(m_placement, true);
    // Qt draws a pen of width 0 as a one-pixel line, so no outline takes NoPen.
    if (m_look.weight > 0)
        painter.setPen(strokePen(m_look.lineColour, m_look.weight));
    else
        painter.setPen(Qt::NoPen);
    painter.setBrush(m_look.filled ? QBrush(QColor::fromRgb(m_look.fillColour)) : QBrush());
    paintShape(painter, m_box);
    painter.restore();
}

void RectangleStroke::paintShape(QPainter &painter, const QRectF &box) const
{
    painter.drawRect(box);
}

void EllipseStroke::paintShape(QPainter &painter, const QRectF &box) const
{
    painter.drawEllipse(box);
}

// ArrowStroke

ArrowStroke::ArrowStroke(const QJsonArray &parameters, const Trailer &trailer, double dx, double dy,
                         double weight, QRgb colour)
    : Stroke(parameters, trailer), m_dx(dx), m_dy(dy), m_length(std::hypot(dx, dy)),
      m_weight(weight), m_colour(colour)
{
    orient(m_dx, m_dy, X(), Y(), m_rotation, m_origin);
    setPlacement(1, 1);
}

// Finds the angle and the corner of the box at x, y that the arrow starts from. For dx -30 and dy
// 40 the length is 50, t is 53.13 degrees, the rotation 126.87, and the start the top right
// corner, x + 30. Angles grow clockwise because y points down. A zero length takes t as 0,
// avoiding 0 / 0.
void ArrowStroke::orient(double dx, double dy, double x, double y, double &rotation,
                         QPointF &origin)
{
    const double length = std::hypot(dx, dy);
    const double t = length > 0 ? qRadiansToDegrees(std::asin(std::fabs(dy) / length)) : 0;
    if (dx >= 0 && dy >= 0) {
        rotation = t;
        origin = QPointF(x, y);
    } else if (dx < 0 && dy >= 0) {
        rotation = 180 - t;
        origin = QPointF(x + std::fabs(dx), y);
    } else if (dx < 0) {
        rotation = 180 + t;
        origin = QPointF(x + std::fabs(dx), y + std::fabs(dy));
    } else {
        rotation = -t;
        origin = QPointF(x, y + std::fabs(dy));
    }
}

// Scaling comes after rotating, so sx and sy act along the board's axes: an arrow pointing
// straight down gets longer with sy 2, where scaling first would make it wider.
void ArrowStroke::setPlacement(double sx, double sy)
{
    m_placement = QTransform().rotate(m_rotation) * QTransform::fromScale(sx, sy) *
                  QTransform::fromTranslate(m_origin.x(), m_origin.y());
}

void ArrowStroke::place(double sx, double sy)
{
    // The corner follows the scaled direction; the rotation stays as drawn.
    double unused = 0;
    // The scaling in setPlacement already turns the arrow, so storing the new angle as well would
    // turn it twice. With dx 30 and sx -1 the origin moves from x to x + 30.
    orient(m_dx * sx, m_dy * sy, X(), Y(), unused, m_origin);
    setPlacement(sx, sy);
}

QRectF ArrowStroke::geometryBounds() const
{
    if (m_length == 0)
        return {};
    // Covers shaft and head without the pen. For a length of 100 the head's wings reach from -12.5
    // to 27.5, hence a height of 40.
    return QRectF(0, -0.125 * m_length, m_length, 0.4 * m_length);
}

void ArrowStroke::paint(QPainter &painter) const
{
    if (m_length == 0)
        return;
    const double l = m_length;
    painter.save();
    painter.setTransform(m_placement, true);
    painter.setPen(m_weight > 0 ? strokePen(m_colour, m_weight) : QPen(Qt::NoPen));
    painter.setBrush(QColor::fromRgb(m_colour));
    painter.drawRect(QRectF(0, 0, 0.8 * l, 0.15 * l));
    // The tip sits at the shaft's mid-height, 0.075 l, with the wings 0.2 l to either side.
    const QPointF head[] = {{l, 0.075 * l}, {0.8 * l, 0.275 * l}, {0.8 * l, -0.125 * l}};
    painter.drawPolygon(head, 3);
    painter.restore();
}

// LetterStroke

LetterStroke::LetterStroke(const QJsonArray &parameters, const Trailer &trailer, Look look)
    : Stroke(parameters, trailer), m_box(trailer.x, trailer.y, trailer.width, trailer.height),
      m_look(std::move(look))
{}

// Takes the new box instead of the scale, so the text keeps its font size and is neither stretched
// nor mirrored.
void LetterStroke::place(double, double)
{
    m_box = QRectF(X(), Y(), Width(), Height());
}

void LetterStroke::paint(QPainter &painter) const
{
    // setPixelSize needs a size above 0; 0.4 rounds to 0 and draws nothing.
    const int pixelSize = int(std::lround(m_look.fontSize));
    if (pixelSize < 1 || m_look.text.isEmpty() || m_box.isEmpty())
        return;
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixelSize);
    font.setItalic(m_look.italic);
    font.setBold(m_look.bold);
    painter.save();
    // Cuts text at the box, since TextDontClip switches off drawText's own clipping; IntersectClip
    // keeps a clip the painter already has.
    painter.setClipRect(m_box, Qt::IntersectClip);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(m_look.colour));
    painter.drawText(m_box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, m_look.text);
    painter.restore();
}

} // namespace vz
