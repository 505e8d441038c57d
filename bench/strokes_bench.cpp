// The strokes of a board: the cached strokes layer against one Qt Quick Shape per stroke.
//
// A seeded board: N strokes of S segments, a mix of the seven kinds (mostly freehand), with a
// clearStrokes early on and some delete and size commands among the draws. Measured:
//   Status     parsing and normalising the whiteboard status text that carries the commands
//   Replay     the commands on the model without painting
//   Layer      on the cached layer in a window at phone (1170 x 2532) or tablet (2048 x 1536)
//              size: replay with its paints plus the first frame, the frame after appending
//              one stroke, after one delete, after one size, after a zoom to 2 and to 5 (the
//              layer told the visible part of the board)
//   Memory     the heap per stroke kept by the model and the layer, and by the peer's items
//   Shapes     the peer: the same strokes as one Shape each (the letters as Text), rendered by
//              Qt: creation plus the first frame, the append frame and the delete frame
// A frame is the change plus QQuickWindow::grabWindow() on the software backend (the
// offscreen platform has no GPU), so a frame renders the whole window. The summary at the
// end gives, for 60 segments, both designs side by side, their ratios and each following
// frame as a fraction of a 60 Hz frame (16.7 ms).
//
//   strokes_bench [benchmark flags]
#include "gateway/entities/whiteboardcommand.h"
#include "whiteboard/strokelayeritem.h"
#include "whiteboard/strokes/strokecommands.h"
#include "whiteboard/strokes/strokelayer.h"

#include "seededboard.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <malloc.h>
#include <map>
#include <memory>
#include <random>
#include <vector>

using namespace vz;
using namespace vz::bench;

namespace {

constexpr double kFrameMs = 1000.0 / 60;

QSize resolution(int index)
{
    return index == 0 ? QSize(1170, 2532) : QSize(2048, 1536);
}
const char *resolutionName(int index)
{
    return index == 0 ? "phone" : "tablet";
}

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

struct Window {
    explicit Window(QSize size)
    {
        window.resize(size);
        window.setColor(Qt::white);
        window.show();
        window.grabWindow();
    }
    // The change, then the next frame.
    template <class F> double frame(F &&change)
    {
        QElapsedTimer t;
        t.start();
        change();
        window.grabWindow();
        return msSince(t);
    }
    QQuickWindow window;
};

// Results for the summary: [design][resolution][N] -> figures at 60 segments.
struct Figures {
    double first = 0, append = 0, remove = 0, perStroke = 0;
};
std::map<std::tuple<int, int, int>, Figures> g_figures; // (design, resolution, n)

// The figures both designs give, as counters and for the summary.
void report(benchmark::State &state, int design, int res, int n, int segments, const Figures &f)
{
    state.counters["first_ms"] = f.first;
    state.counters["append_ms"] = f.append;
    state.counters["delete_ms"] = f.remove;
    if (segments == 60) {
        const double perStroke = g_figures[{design, res, n}].perStroke;
        g_figures[{design, res, n}] = f;
        g_figures[{design, res, n}].perStroke = perStroke;
    }
}

void BM_Status(benchmark::State &state)
{
    const Board board = makeBoard(int(state.range(0)), int(state.range(1)), QSizeF(1170, 2532));
    const QByteArray text = statusText(board);
    for (auto _ : state)
        benchmark::DoNotOptimize(parseStatus(text));
    state.counters["MB"] = double(text.size()) / 1e6;
    state.counters["strokes"] = board.strokes;
}

void BM_Replay(benchmark::State &state)
{
    const Board board = makeBoard(int(state.range(0)), int(state.range(1)), QSizeF(1170, 2532));
    const QList<WhiteboardCommand> commands = parseStatus(statusText(board));
    NullLayer layer;
    for (auto _ : state)
        benchmark::DoNotOptimize(replay(layer, commands));
}

WhiteboardCommand command(const QString &action, const QJsonArray &parameters)
{
    QJsonArray e = envelope(action, parameters);
    WhiteboardCommand::normalizeEnvelope(e);
    return WhiteboardCommand(e);
}

void BM_Layer(benchmark::State &state)
{
    const int n = int(state.range(0)), segments = int(state.range(1)), res = int(state.range(2));
    const QSize size = resolution(res);
    const Board board = makeBoard(n, segments, size);
    const QList<WhiteboardCommand> commands = parseStatus(statusText(board));
    for (auto _ : state) {
        Window w(size);
        auto *layer = new StrokeLayerItem(w.window.contentItem());
        layer->setContentSize(size);
        StrokeList strokes;
        const double first = w.frame([&] { strokes = replay(*layer, commands); });
        std::mt19937 rng(5);
        Shape unused;
        const QJsonArray extra = makeStroke(rng, 900000, segments, size, unused);
        const double append = w.frame([&] {
            strokes = WhiteboardCommandFactory::create(command(QStringLiteral("draw"), extra))
                          ->execute(*layer, std::move(strokes));
        });
        const QString middle = strokes.at(strokes.size() / 2)->Name();
        const double remove = w.frame([&] {
            strokes = WhiteboardCommandFactory::create(
                          command(QStringLiteral("delete"), QJsonArray{middle}))
                          ->execute(*layer, std::move(strokes));
        });
        QJsonArray moved = strokes.at(strokes.size() / 3)->Parameters();
        moved[moved.size() - 5] = moved.at(moved.size() - 5).toDouble() + 40;
        const double resize = w.frame([&] {
            strokes = WhiteboardCommandFactory::create(command(QStringLiteral("size"), moved))
                          ->execute(*layer, std::move(strokes));
        });
        // Zooms about the top-left corner, the window showing 1/z of the board each way.
        const double zoom2 = w.frame([&] {
            layer->setVisibleArea(QRectF(QPointF(0, 0), QSizeF(size) / 2));
            layer->setContentScale(2);
        });
        const double zoom5 = w.frame([&] {
            layer->setVisibleArea(QRectF(QPointF(0, 0), QSizeF(size) / 5));
            layer->setContentScale(5);
        });
        state.SetIterationTime((first + append + remove + resize + zoom2 + zoom5) / 1000);
        report(state, 0, res, n, segments, {first, append, remove});
        state.counters["size_ms"] = resize;
        state.counters["zoom2_ms"] = zoom2;
        state.counters["zoom5_ms"] = zoom5;
        delete layer;
    }
}

const char *kShapeQml = R"(
import QtQuick
import QtQuick.Shapes
Shape {
    antialiasing: true
    property alias points: poly.path
    property alias strokeColor: sp.strokeColor
    property alias strokeWidth: sp.strokeWidth
    property alias fillColor: sp.fillColor
    ShapePath {
        id: sp
        capStyle: ShapePath.RoundCap
        joinStyle: ShapePath.RoundJoin
        PathPolyline { id: poly }
    }
}
)";

const char *kTextQml = R"(
import QtQuick
Text { textFormat: Text.PlainText; clip: true; antialiasing: true; font.pixelSize: 32; font.bold: true }
)";

struct Peer {
    Peer() : shape(&engine), text(&engine)
    {
        shape.setData(kShapeQml, QUrl());
        text.setData(kTextQml, QUrl());
    }
    QQuickItem *make(const Shape &s, QQuickItem *parent)
    {
        QObject *o = nullptr;
        if (!s.text.isEmpty()) {
            o = text.createWithInitialProperties(
                {{QStringLiteral("text"), s.text},
                 {QStringLiteral("color"), QColor::fromRgb(s.colour)},
                 {QStringLiteral("x"), s.box.x()},
                 {QStringLiteral("y"), s.box.y()},
                 {QStringLiteral("width"), s.box.width()},
                 {QStringLiteral("height"), s.box.height()}});
        } else {
            QVariantList points;
            for (const QPointF &p : s.points)
                points.append(p);
            if (s.closed)
                points.append(s.points.first());
            o = shape.createWithInitialProperties(
                {{QStringLiteral("points"), points},
                 {QStringLiteral("strokeColor"), QColor::fromRgb(s.colour)},
                 {QStringLiteral("strokeWidth"), s.width},
                 {QStringLiteral("fillColor"),
                  s.filled ? QColor::fromRgb(s.fill) : QColor(Qt::transparent)},
                 {QStringLiteral("opacity"), s.opacity}});
        }
        auto *item = qobject_cast<QQuickItem *>(o);
        if (item)
            item->setParentItem(parent);
        else
            std::fprintf(stderr, "peer: %s\n", qPrintable(shape.errorString()));
        return item;
    }
    QQmlEngine engine;
    QQmlComponent shape, text;
};

void BM_Shapes(benchmark::State &state)
{
    const int n = int(state.range(0)), segments = int(state.range(1)), res = int(state.range(2));
    const QSize size = resolution(res);
    const Board board = makeBoard(n, segments, size);
    for (auto _ : state) {
        Window w(size);
        Peer peer;
        std::map<QString, QQuickItem *> items;
        const double first = w.frame([&] {
            for (const QString &name : board.order)
                items[name] = peer.make(board.shapes.at(name), w.window.contentItem());
        });
        std::mt19937 rng(5);
        Shape extra;
        makeStroke(rng, 900000, segments, size, extra);
        const double append = w.frame([&] { peer.make(extra, w.window.contentItem()); });
        const QString middle = board.order.at(board.order.size() / 2);
        const double remove = w.frame([&] { delete items.at(middle); });
        state.SetIterationTime((first + append + remove) / 1000);
        report(state, 1, res, n, segments, {first, append, remove});
        qDeleteAll(w.window.contentItem()->childItems());
    }
}

// Heap memory per stroke: the status parsed and replayed onto a hidden layer (so the
// parameter lists the strokes keep are counted once the parsed commands are gone), against
// the peer's items made from the same strokes; neither renders.
void BM_Memory(benchmark::State &state)
{
    const int n = int(state.range(0)), segments = int(state.range(1));
    const QSize size = resolution(0);
    const Board board = makeBoard(n, segments, size);
    const QByteArray text = statusText(board);
    for (auto _ : state) {
        double layerBytes = 0, peerBytes = 0;
        {
            StrokeLayerItem layer;
            layer.setVisible(false);
            layer.setContentSize(size);
            const double before = heapBytes();
            StrokeList strokes = replay(layer, parseStatus(text));
            layerBytes = (heapBytes() - before) / double(strokes.size());
        }
        {
            QQuickItem root;
            Peer peer;
            const double before = heapBytes();
            for (const QString &name : board.order)
                peer.make(board.shapes.at(name), &root);
            peerBytes = (heapBytes() - before) / double(n);
            qDeleteAll(root.childItems());
        }
        state.counters["layer_B_per_stroke"] = layerBytes;
        state.counters["shapes_B_per_stroke"] = peerBytes;
        state.counters["ratio"] = peerBytes / layerBytes;
        if (segments == 60) {
            for (int res : {0, 1}) {
                g_figures[{0, res, n}].perStroke = layerBytes;
                g_figures[{1, res, n}].perStroke = peerBytes;
            }
        }
    }
}

void layerArgs(benchmark::internal::Benchmark *b)
{
    for (int n : {100, 1000, 5000, 10000, 20000}) {
        for (int s : {20, 60, 200})
            b->Args({n, s, 0})->Args({n, s, 1});
    }
}

void modelArgs(benchmark::internal::Benchmark *b)
{
    for (int n : {100, 1000, 5000, 10000, 20000}) {
        for (int s : {20, 60, 200})
            b->Args({n, s});
    }
}

void peerArgs(benchmark::internal::Benchmark *b)
{
    for (int n : {1000, 5000, 10000})
        b->Args({n, 60, 0})->Args({n, 60, 1});
}

BENCHMARK(BM_Status)->Apply(modelArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Replay)->Apply(modelArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memory)->Apply(modelArgs)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Layer)->Apply(layerArgs)->Iterations(1)->UseManualTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(BM_Shapes)->Apply(peerArgs)->Iterations(1)->UseManualTime()->Unit(
    benchmark::kMillisecond);

void printSummary()
{
    std::printf("\nStrokes of 60 segments (ms; frame = change + next frame; x = shapes / layer)\n");
    std::printf("%-7s %6s | %10s %10s %6s | %9s %9s %6s %6s | %9s %6s | %7s %7s\n", "screen", "N",
                "first L", "first S", "x", "append L", "append S", "x", "L/16.7", "delete L",
                "L/16.7", "B/str L", "B/str S");
    for (int res : {0, 1}) {
        for (int n : {1000, 5000, 10000}) {
            auto l = g_figures.find({0, res, n}), s = g_figures.find({1, res, n});
            if (l == g_figures.end() || s == g_figures.end())
                continue;
            const Figures &a = l->second, &b = s->second;
            std::printf("%-7s %6d | %10.1f %10.1f %6.1f | %9.2f %9.2f %6.1f %6.2f | %9.2f %6.2f | "
                        "%7.0f %7.0f\n",
                        resolutionName(res), n, a.first, b.first, b.first / a.first, a.append,
                        b.append, b.append / a.append, a.append / kFrameMs, a.remove,
                        a.remove / kFrameMs, a.perStroke, b.perStroke);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    if (qEnvironmentVariableIsEmpty("QSG_RENDER_LOOP"))
        qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication app(argc, argv);
    QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans")));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}
