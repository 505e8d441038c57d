#pragma once

// A seeded board of strokes for the benchmarks: N strokes of S segments, a mix of the seven
// kinds (mostly freehand), with a clearStrokes early on and some delete and size commands
// among the draws, as the server stores them; and what a peer needs to draw the same strokes.
#include "gateway/entities/whiteboardcommand.h"
#include "whiteboard/strokes/strokecommands.h"
#include "whiteboard/strokes/strokelayer.h"

#include <QJsonArray>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QRgb>

#include <map>
#include <random>
#include <vector>

namespace vz::bench {

// The heap in use (what stays allocated, unlike the resident size, which keeps freed pages).
double heapBytes();

// What the peer needs of one stroke: a polyline or polygon, or a text.
struct Shape {
    QList<QPointF> points;
    QRgb colour = 0;
    double width = 1;
    bool closed = false;
    bool filled = false;
    QRgb fill = 0;
    double opacity = 1;
    QString text;
    QRectF box;
};

struct Board {
    QJsonArray envelopes; // every command, in order
    std::map<QString, Shape> shapes;
    std::vector<QString> order; // names of the strokes left, in drawing order
    int strokes = 0;
};

// A command envelope as the server relays it: ["whiteboard", date, action, parameters].
QJsonArray envelope(const QString &action, const QJsonArray &parameters);
// One stroke of a seeded kind inside `area`: its parameter list and its peer shape.
QJsonArray makeStroke(std::mt19937 &rng, int counter, int segments, QSizeF area, Shape &shape);
// N strokes left on the board after a clearStrokes early on and a delete and a size for
// about every fiftieth draw.
Board makeBoard(int n, int segments, QSizeF area, unsigned seed = 17);
// A status text as the server sends it: the envelopes of one board, as text.
QByteArray statusText(const Board &board);
QList<WhiteboardCommand> parseStatus(const QByteArray &text);

// A layer that draws nothing: the model alone.
class NullLayer : public StrokeLayer {
public:
    void addStroke(const StrokePtr &) override {}
    void removeStrokes(const StrokeList &) override {}
    void strokeMoved(const Stroke &, const QRectF &) override {}
    void raiseClearBoard() override {}
};

StrokeList replay(StrokeLayer &layer, const QList<WhiteboardCommand> &commands);

} // namespace vz::bench
