/*
 * Builds the JSON parameter lists of strokes for the tests, and compares colours. Each list starts
 * with its kind and the values of that kind; appendTrailer then closes it with the same six
 * entries: counter, box x, y, width, height and name. Because the trailer has a fixed length,
 * resized can find the box from the end without knowing the kind.
 */
#include "strokebuilders.h"

#include <algorithm>

namespace vz::test {

namespace {

// An empty name is replaced by kind and counter: "line" with counter 7 becomes "line7".
QString nameOr(const QString &name, const QString &kind, int counter)
{
    return name.isEmpty() ? kind + QString::number(counter) : name;
}

void appendTrailer(QJsonArray &list, int counter, QRectF box, const QString &name)
{
    list.append(counter);
    list.append(box.x());
    list.append(box.y());
    list.append(box.width());
    list.append(box.height());
    list.append(name);
}

} // namespace

QJsonArray paintList(int counter, const std::vector<Segment> &segments, double weight, QRgb colour,
                     const QString &name)
{
    QJsonArray list{QStringLiteral("paint")};
    QJsonArray segs;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (size_t i = 0; i < segments.size(); ++i) {
        const Segment &s = segments[i];
        segs.append(QJsonArray{QStringLiteral("point"), s.x1, s.y1, s.x2, s.y2});
        // The first segment's start seeds the bounds. Left at 0 they would pull the origin into
        // the box: a segment (10, 10) to (20, 20) would give 0, 0, 20, 20 instead of 10, 10, 10,
        // 10. With no segments the box stays all zero.
        if (i == 0) {
            minX = maxX = s.x1;
            minY = maxY = s.y1;
        }
        minX = std::min({minX, s.x1, s.x2});
        maxX = std::max({maxX, s.x1, s.x2});
        minY = std::min({minY, s.y1, s.y2});
        maxY = std::max({maxY, s.y1, s.y2});
    }
    const QRectF box(QPointF(minX, minY), QPointF(maxX, maxY));
    list.append(segs);
    list.append(0);
    list.append(weight);
    list.append(double(colour));
    appendTrailer(list, counter, box, nameOr(name, QStringLiteral("paint"), counter));
    return list;
}

QJsonArray lineList(const QString &kind, int counter, QLineF line, double weight, QRgb colour,
                    const QString &name)
{
    QJsonArray list{kind, 0, weight, double(colour), line.x1(), line.y1(), line.x2(), line.y2()};
    // normalized() removes negative sizes: a line from (30, 40) to (10, 5) gets the box 10, 5, 20,
    // 35, while the list keeps the line's own direction.
    appendTrailer(list, counter, QRectF(line.p1(), line.p2()).normalized(),
                  nameOr(name, kind, counter));
    return list;
}

QJsonArray boxList(const QString &kind, int counter, QRectF box, QJsonValue hasLine,
                   QJsonValue hasFill, QRgb lineColour, QRgb fillColour, double weight,
                   const QString &name)
{
    QJsonArray list{kind, double(lineColour), weight, double(fillColour), hasLine, hasFill};
    appendTrailer(list, counter, box, nameOr(name, kind, counter));
    return list;
}

QJsonArray letterList(int counter, const QString &text, QRectF box, double fontSize,
                      QJsonValue style, QRgb colour, const QString &name)
{
    QJsonArray list{QStringLiteral("letter"), text, double(colour), fontSize, style};
    appendTrailer(list, counter, box, nameOr(name, QStringLiteral("letter"), counter));
    return list;
}

QJsonArray resized(QJsonArray list, QRectF box)
{
    // The name is at n - 1 and the counter at n - 6, and both stay. The list is a copy, so the
    // caller's one is unchanged; it must already end in a trailer.
    const qsizetype n = list.size();
    list[n - 5] = box.x();
    list[n - 4] = box.y();
    list[n - 3] = box.width();
    list[n - 2] = box.height();
    return list;
}

bool near(QColor a, QColor b, int tolerance)
{
    // The limit is inclusive: with a tolerance of 8, a difference of 8 passes and 9 does not.
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance &&
           std::abs(a.alpha() - b.alpha()) <= tolerance;
}

} // namespace vz::test
