#pragma once

#include "whiteboard/strokes/stroke.h"
#include "whiteboard/strokes/strokelayer.h"
#include "whiteboard/strokes/strokeraster.h"

#include <QColor>
#include <QJsonArray>
#include <QRect>
#include <QString>

#include <vector>

namespace vz::test {

// Parameter lists of each stroke kind as other participants send them; the trailer's box is
// the bounding box of the geometry unless given.
struct Segment {
    double x1, y1, x2, y2;
};
QJsonArray paintList(int counter, const std::vector<Segment> &segments, double weight = 4,
                     QRgb colour = 0xFF0000, const QString &name = {});
QJsonArray lineList(const QString &kind, int counter, QLineF line, double weight = 4,
                    QRgb colour = 0x0000FF, const QString &name = {});
QJsonArray boxList(const QString &kind, int counter, QRectF box, QJsonValue hasLine,
                   QJsonValue hasFill, QRgb lineColour = 0x00FF00, QRgb fillColour = 0xFF00FF,
                   double weight = 4, const QString &name = {});
QJsonArray letterList(int counter, const QString &text, QRectF box, double fontSize = 40,
                      QJsonValue style = QStringLiteral("normal"), QRgb colour = 0x000000,
                      const QString &name = {});
// The same list with a new trailer box (a "size" command's list).
QJsonArray resized(QJsonArray list, QRectF box);

// A strokes layer over a raster at one pixel per content unit, counting board-clear notices.
class RasterLayer : public StrokeLayer {
public:
    explicit RasterLayer(QSize content = {400, 300}, double pixelsPerUnit = 1)
    {
        raster.setGeometry(content, pixelsPerUnit);
    }
    void addStroke(const StrokePtr &stroke) override { raster.add(stroke); }
    void removeStrokes(const StrokeList &strokes) override { raster.remove(strokes); }
    void strokeMoved(const Stroke &stroke, const QRectF &old) override
    {
        raster.moved(stroke, old);
    }
    void raiseClearBoard() override { ++clears; }

    // The layer's colour at a content point, unpremultiplied.
    QColor at(double x, double y) const
    {
        const double ppu = raster.pixelsPerUnit();
        return raster.image().pixelColor(int(x * ppu), int(y * ppu));
    }
    bool inked(double x, double y) const { return at(x, y).alpha() > 128; }
    bool empty(double x, double y) const { return at(x, y).alpha() == 0; }

    StrokeRaster raster;
    int clears = 0;
};

// Close enough for anti-aliased edges' neighbours: every channel within `tolerance`.
bool near(QColor a, QColor b, int tolerance = 8);

} // namespace vz::test
