// Frame time of pen moves at 120 Hz on the stroke editor's canvas over a board whose strokes
// layer holds 0, 10,000 and 20,000 cached strokes, at tablet size, in a shown window: the
// live stroke item (which repaints only the new piece and never the layer) and, side by side,
// a Shape with a PathPolyline as the live item. Prints per case the mean, 95th percentile and
// worst frame, the share within 16.7 ms, and the 10,000 / 0 ratio of the means.
//   pen_canvas_bench [moves per case, default 240]
#include "whiteboard/livestrokeitem.h"
#include "whiteboard/strokelayeritem.h"
#include "whiteboard/strokes/pencil.h"
#include "whiteboard/strokes/stroke.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

using namespace vz;

namespace {

constexpr QSize kTablet(1024, 768);
constexpr double kBudgetMs = 1000.0 / 60;

struct Figures {
    double mean = 0, p95 = 0, worst = 0, withinBudget = 0;
};

Figures figures(std::vector<double> ms)
{
    Figures f;
    if (ms.empty())
        return f;
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    int within = 0;
    for (double m : ms) {
        sum += m;
        within += m <= kBudgetMs ? 1 : 0;
    }
    f.mean = sum / ms.size();
    f.p95 = ms[std::min(ms.size() - 1, size_t(ms.size() * 0.95))];
    f.worst = ms.back();
    f.withinBudget = 100.0 * within / ms.size();
    return f;
}

// Renders one frame and returns how long the move plus the frame took.
double frame(QQuickWindow &window, const std::function<void()> &move)
{
    bool swapped = false;
    const auto c = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    QElapsedTimer t;
    t.start();
    move();
    window.requestUpdate();
    while (!swapped && t.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double ms = t.nsecsElapsed() / 1e6;
    QObject::disconnect(c);
    return ms;
}

void fill(StrokeLayerItem &layer, int count)
{
    QRandomGenerator rng(7);
    for (int i = 0; i < count; ++i) {
        PaintPencil pencil;
        double x = rng.bounded(kTablet.width()), y = rng.bounded(kTablet.height());
        pencil.startDraw(x, y, 0x3399CC, 8);
        for (int p = 0; p < 6; ++p) {
            x += rng.bounded(40) - 20;
            y += rng.bounded(40) - 20;
            pencil.moveDraw(x, y);
        }
        layer.addStroke(pencil.endDraw(i, 0, 0));
    }
}

QPointF penAt(int i)
{
    // A zig-zag across the board, one point per 120 Hz sample.
    return {qreal(100 + (i * 3) % 800), 200 + 120 * std::sin(i / 10.0)};
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int moves = argc > 1 ? std::max(10, atoi(argv[1])) : 240;
    QQmlEngine engine;
    std::printf("renderer: %s, %d moves per case, tablet %dx%d\n",
                qgetenv("QT_QUICK_BACKEND").isEmpty() ? "OpenGL"
                                                      : qgetenv("QT_QUICK_BACKEND").constData(),
                moves, kTablet.width(), kTablet.height());

    double liveMeans[3] = {0, 0, 0};
    double shapeMeans[3] = {0, 0, 0};
    const int counts[3] = {0, 10000, 20000};
    for (int c = 0; c < 3; ++c) {
        for (int kind = 0; kind < 2; ++kind) {
            QQuickWindow window;
            window.resize(kTablet);
            window.setColor(Qt::white);
            auto *content = new QQuickItem(window.contentItem());
            content->setSize(kTablet);
            auto *layer = new StrokeLayerItem(content);
            layer->setZ(StrokeLayerItem::Layer);
            layer->setContentScale(1);
            layer->setContentSize(kTablet);
            fill(*layer, counts[c]);
            auto *canvas = new QQuickItem(content);
            canvas->setZ(20);
            canvas->setSize(kTablet);
            window.show();
            for (int i = 0; i < 20; ++i)
                frame(window, [] {});

            std::vector<double> ms;
            if (kind == 0) {
                auto *live = new LiveStrokeItem(canvas);
                live->setSize(kTablet);
                PaintPencil pencil;
                const QPointF start = penAt(0);
                live->setLivePath(pencil.startDraw(start.x(), start.y(), 0xDF4949, 15));
                for (int i = 1; i <= moves; ++i)
                    ms.push_back(frame(window, [&] {
                        const QPointF p = penAt(i);
                        pencil.moveDraw(p.x(), p.y());
                    }));
            } else {
                QQmlComponent shape(&engine);
                shape.setData("import QtQuick\nimport QtQuick.Shapes\n"
                              "Shape { property var points: []\n"
                              "  ShapePath { strokeColor: '#DF4949'; strokeWidth: 15;"
                              " fillColor: 'transparent'; capStyle: ShapePath.RoundCap;"
                              " joinStyle: ShapePath.RoundJoin\n"
                              "    PathPolyline { path: points } } }",
                              QUrl());
                auto *item = qobject_cast<QQuickItem *>(shape.create());
                if (!item) {
                    std::fprintf(stderr, "%s\n", qPrintable(shape.errorString()));
                    return 1;
                }
                item->setParentItem(canvas);
                QVariantList points{penAt(0)};
                for (int i = 1; i <= moves; ++i)
                    ms.push_back(frame(window, [&] {
                        points << penAt(i);
                        item->setProperty("points", points);
                    }));
            }
            const Figures f = figures(ms);
            (kind == 0 ? liveMeans : shapeMeans)[c] = f.mean;
            std::printf("%-22s %6d strokes: mean %6.2f ms  p95 %6.2f ms  worst %6.2f ms  "
                        "within 16.7 ms %5.1f %%\n",
                        kind == 0 ? "live stroke item" : "Shape + PathPolyline", counts[c], f.mean,
                        f.p95, f.worst, f.withinBudget);
            std::fflush(stdout);
        }
    }
    std::printf("ratio 10,000 / 0 strokes (means): live item %.2f, Shape %.2f\n",
                liveMeans[1] / liveMeans[0], shapeMeans[1] / shapeMeans[0]);
    std::printf("ratio Shape / live item (means) at 0, 10,000, 20,000: %.2f %.2f %.2f\n",
                shapeMeans[0] / liveMeans[0], shapeMeans[1] / liveMeans[1],
                shapeMeans[2] / liveMeans[2]);
    return 0;
}
