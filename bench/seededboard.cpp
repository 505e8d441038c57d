/*
 * Builds repeatable whiteboards from a seed and runs them through the program's own commands.
 * makeStroke turns one set of random values into two forms of a stroke, the parameter list for a
 * draw command and the Shape a peer draws. makeBoard wraps the lists in envelopes and tracks the
 * names and shapes of the strokes left after clears and deletes. The envelopes then pass as JSON
 * through statusText and parseStatus, and replay executes the resulting commands in order on a
 * layer. One generator makes every random choice, so an added or removed draw from it changes all
 * that follows.
 */
#include "seededboard.h"

#include <QJsonDocument>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <malloc.h>

namespace vz::bench {

namespace {

// Appends the six values that end each parameter list: counter, x, y, width, height, name. Code
// elsewhere counts from the back, whatever the kind's own fields: the name is last and x is at
// size - 5.
QJsonArray trailer(QJsonArray list, int counter, QRectF box, const QString &name)
{
    for (const QJsonValue &v :
         {QJsonValue(counter), QJsonValue(box.x()), QJsonValue(box.y()), QJsonValue(box.width()),
          QJsonValue(box.height()), QJsonValue(name)})
        list.append(v);
    return list;
}

} // namespace

double heapBytes()
{
    // Large blocks that malloc maps directly are counted in hblkhd and not in uordblks, so both
    // are needed.
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

QJsonArray envelope(const QString &action, const QJsonArray &parameters)
{
    // The date is constant, so equal boards give equal status texts.
    return QJsonArray{QStringLiteral("whiteboard"), 1700000000000.0, action, parameters};
}

// Expects a fresh Shape: each branch sets only the fields that differ from the defaults, and the
// ellipse appends to the points. Out of 100 picks, 75 give paint, 5 line, 3 uline, 5 rectangle, 5
// ellipse, 4 drawarrow and 3 letter.
QJsonArray makeStroke(std::mt19937 &rng, int counter, int segments, QSizeF area, Shape &shape)
{
    std::uniform_real_distribution<double> ux(0, area.width()), uy(0, area.height());
    std::uniform_int_distribution<int> kindPick(0, 99);
    const QRgb colours[] = {0x3399CC, 0xDF4949, 0xEFC94C, 0x222222};
    const QRgb colour = colours[counter % 4];
    const int pick = kindPick(rng);
    const QPointF a(ux(rng), uy(rng));
    // Only a is drawn within the area; b may fall up to 200 units beyond it on either axis.
    const QPointF b = a + QPointF(std::uniform_real_distribution<double>(-200, 200)(rng),
                                  std::uniform_real_distribution<double>(-200, 200)(rng));
    shape.colour = colour;
    if (pick < 75) { // freehand: a random walk
        const QString name = QStringLiteral("paint") + QString::number(counter);
        QJsonArray segs;
        QPointF p = a;
        QRectF box(p, QSizeF(0, 0));
        shape.points = {p};
        std::uniform_real_distribution<double> step(-12, 12);
        // Each segment starts where the last one ended, so 60 segments give the peer 61 points.
        for (int i = 0; i < segments; ++i) {
            const QPointF q(std::round(std::clamp(p.x() + step(rng), 0.0, area.width())),
                            std::round(std::clamp(p.y() + step(rng), 0.0, area.height())));
            segs.append(QJsonArray{QStringLiteral("point"), std::round(p.x()), std::round(p.y()),
                                   q.x(), q.y()});
            box |= QRectF(q, QSizeF(0, 0));
            shape.points.append(q);
            p = q;
        }
        shape.width = 8;
        return trailer(QJsonArray{QStringLiteral("paint"), segs, 0, 8, double(colour)}, counter,
                       box, name);
    }
    // b may lie left of or above a. For a = (100, 100) and b = (40, 150) this gives x 40, y 100,
    // width 60, height 50, while the line and arrow lists keep a and b in their order.
    const QRectF box = QRectF(a, b).normalized();
    if (pick < 83) { // line or uline
        const bool u = pick >= 80;
        const QString kind = u ? QStringLiteral("uline") : QStringLiteral("line");
        shape.points = {a, b};
        shape.width = 6;
        shape.opacity = u ? 0.5 : 1;
        return trailer(QJsonArray{kind, 0, 6, double(colour), a.x(), a.y(), b.x(), b.y()}, counter,
                       box, kind + QString::number(counter));
    }
    if (pick < 93) { // rectangle or ellipse
        const bool ellipse = pick >= 88;
        const QString kind = ellipse ? QStringLiteral("ellipse") : QStringLiteral("rectangle");
        if (ellipse) {
            // Stops one step, 7.5 degrees, short of the full turn, as the peer repeats the first
            // point of a closed shape.
            for (int i = 0; i < 48; ++i) {
                const double t = 2 * M_PI * i / 48;
                shape.points.append(box.center() + QPointF(std::cos(t) * box.width() / 2,
                                                           std::sin(t) * box.height() / 2));
            }
        } else {
            shape.points = {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()};
        }
        shape.closed = true;
        shape.filled = counter % 2 == 0;
        shape.fill = 0x66BB66;
        shape.width = 3;
        return trailer(QJsonArray{kind, double(colour), 3, 0x66BB66, true, shape.filled ? 1 : 0},
                       counter, box, kind + QString::number(counter));
    }
    if (pick < 97) { // arrow
        const double l = std::hypot(b.x() - a.x(), b.y() - a.y());
        const QLineF dir(a, b);
        // Points are rotated about the origin first, then moved to a. QLineF measures angles
        // counter-clockwise and QTransform turns clockwise on a y-down board, hence the minus
        // sign. The edge at y = 0 runs from a towards b, and the tip is 0.075 l to the side of b.
        QTransform t;
        t.translate(a.x(), a.y());
        t.rotate(-dir.angle());
        shape.points = t.map(QPolygonF({{0, 0},
                                        {0.8 * l, 0},
                                        {0.8 * l, -0.125 * l},
                                        {l, 0.075 * l},
                                        {0.8 * l, 0.275 * l},
                                        {0.8 * l, 0.15 * l},
                                        {0, 0.15 * l}}));
        shape.closed = shape.filled = true;
        shape.fill = colour;
        shape.width = 2;
        return trailer(QJsonArray{QStringLiteral("drawarrow"), 0, 2, double(colour), a.x(), a.y(),
                                  b.x(), b.y()},
                       counter, box, QStringLiteral("arrow") + QString::number(counter));
    }
    // A non-empty text is what makes the peer create a Text item; the points stay empty.
    shape.text = QStringLiteral("Note %1").arg(counter);
    shape.box = QRectF(a, QSizeF(220, 50));
    return trailer(QJsonArray{QStringLiteral("letter"), shape.text, double(colour), 32,
                              QStringLiteral("bold")},
                   counter, shape.box, QStringLiteral("letter") + QString::number(counter));
}

Board makeBoard(int n, int segments, QSizeF area, unsigned seed)
{
    std::mt19937 rng(seed);
    Board board;
    int counter = 0;
    auto draw = [&] {
        Shape shape;
        const QJsonArray list = makeStroke(rng, counter++, segments, area, shape);
        const QString name = list.last().toString();
        board.envelopes.append(envelope(QStringLiteral("draw"), list));
        board.shapes[name] = shape;
        board.order.push_back(name);
    };
    // For n = 1000 this draws 50 strokes that the clear then removes. The counter runs on
    // afterwards, so no name comes back.
    for (int i = 0; i < std::max(1, n / 20); ++i)
        draw();
    board.envelopes.append(envelope(QStringLiteral("clearStrokes"), {}));
    board.shapes.clear();
    board.order.clear();
    std::uniform_int_distribution<int> chance(0, 49);
    // A pass adds one stroke and deletes at most one, so the loop ends with exactly n.
    while (int(board.order.size()) < n) {
        draw();
        if (chance(rng) == 0 && board.order.size() > 2) {
            // A copy, because the erase below destroys or overwrites the string in order. The
            // modulus leaves out the last index, so the stroke just drawn survives.
            const QString victim = board.order[rng() % (board.order.size() - 1)];
            board.envelopes.append(envelope(QStringLiteral("delete"), QJsonArray{victim}));
            board.order.erase(std::find(board.order.begin(), board.order.end(), victim));
            board.shapes.erase(victim);
        }
        if (chance(rng) == 1) {
            // The latest stroke, moved by 10 units and kept at its size.
            QJsonArray list =
                board.envelopes.at(board.envelopes.size() - 1).toArray().at(3).toArray();
            // If this pass deleted a stroke, the last envelope is that delete with a single
            // parameter, and no size follows. The shortest draw list has 11 entries, with x at
            // index 6.
            if (list.size() > 6) {
                list[list.size() - 5] = list.at(list.size() - 5).toDouble() + 10;
                board.envelopes.append(envelope(QStringLiteral("size"), list));
            }
        }
    }
    board.strokes = int(board.order.size());
    return board;
}

QByteArray statusText(const Board &board)
{
    return QJsonDocument(board.envelopes).toJson(QJsonDocument::Compact);
}

QList<WhiteboardCommand> parseStatus(const QByteArray &text)
{
    QList<WhiteboardCommand> commands;
    // Text that isn't a JSON array gives an empty array, and so no commands.
    const QJsonArray envelopes = QJsonDocument::fromJson(text).array();
    commands.reserve(envelopes.size());
    for (const QJsonValue &v : envelopes) {
        QJsonArray e = v.toArray();
        // Works on the local copy e, and has to run before the command is built from it.
        WhiteboardCommand::normalizeEnvelope(e);
        commands.append(WhiteboardCommand(e));
    }
    return commands;
}

// Starts from an empty list, so the layer should hold no strokes yet. Each command takes the list
// by move and returns the new one, which must be stored before the next command runs; a delete or
// size relies on the draws before it.
StrokeList replay(StrokeLayer &layer, const QList<WhiteboardCommand> &commands)
{
    StrokeList strokes;
    for (const WhiteboardCommand &c : commands)
        strokes = WhiteboardCommandFactory::create(c)->execute(layer, std::move(strokes));
    return strokes;
}

} // namespace vz::bench
