// The public message list at a phone's size on the software renderer: 1,000 lines arriving at
// 20 a second into a list kept at its trailing edge, one frame rendered after each line. Once
// with the bubbles' tails drawn by Qt Quick Shapes, once with the same bubbles without tails.
// Three alternating rounds; prints per run the median, mean, 99th percentile and worst frame time
// and the memory per line, then the ratio of the tailed list's median frame time to the
// tailless one's. One line is 64 KiB long.
//
//   build/bench/chat_list_bench [lines]
#include "chat/chatlinesmodel.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <vector>

using namespace vz;

namespace {

long residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * 4 : 0;
}

struct Run {
    std::vector<double> frames;
    double medianMs = 0;
    double meanMs = 0;
    double p99Ms = 0;
    double worstMs = 0;
    double bytesPerLine = 0;
    int overBudget = 0;
};

ChatLine lineAt(int i)
{
    ChatLine line;
    const bool own = i % 5 == 0;
    line.UserName = own ? QStringLiteral("Zor Deru") : QStringLiteral("Participant %1").arg(i % 7);
    line.Message = i == 500
                       ? QString(64 * 1024, QLatin1Char('w'))
                       : QStringLiteral("Line %1: a sentence of ordinary length to wrap.").arg(i);
    line.AlignChatRight = own;
    line.UserNameColor = i % 3 ? 0x003399 : 0x007700;
    line.Arrived = !own || i % 10 != 0;
    return line;
}

Run measure(QQmlEngine &engine, bool tails, int count)
{
    QQuickWindow window;
    window.resize(390, 844);
    window.show();
    QQmlComponent component(&engine);
    component.setData("import Vantrelzym.Chat.Skins\nChatMessagesList {}\n",
                      QUrl(QStringLiteral("qrc:/bench/ChatMessagesList.qml")));
    std::unique_ptr<QObject> made(component.beginCreate(engine.rootContext()));
    auto *list = qobject_cast<QQuickItem *>(made.get());
    if (!list) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        std::exit(1);
    }
    ChatLinesModel model;
    list->setProperty("drawTails", tails);
    list->setProperty("model", QVariant::fromValue(&model));
    list->setParentItem(window.contentItem());
    list->setSize(QSizeF(390, 844 - 120));
    component.completeCreate();
    window.grabWindow();

    std::vector<double> frames;
    frames.reserve(size_t(count));
    const long before = residentKiB();
    QElapsedTimer timer;
    for (int i = 0; i < count; ++i) {
        // 20 lines a second: one line, then the frame that shows it.
        model.append(lineAt(i));
        timer.start();
        QCoreApplication::sendPostedEvents();
        window.grabWindow();
        frames.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const long after = residentKiB();

    Run r;
    r.frames = frames;
    r.meanMs = std::accumulate(frames.begin(), frames.end(), 0.0) / double(frames.size());
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    r.medianMs = sorted[sorted.size() / 2];
    r.p99Ms = sorted[size_t(double(sorted.size() - 1) * 0.99)];
    r.worstMs = sorted.back();
    r.overBudget =
        int(std::count_if(frames.begin(), frames.end(), [](double f) { return f > 16.7; }));
    r.bytesPerLine = double(after - before) * 1024.0 / double(count);
    return r;
}

void print(const char *what, const Run &r)
{
    std::printf("%-9s median %.3f ms  mean %.3f ms  p99 %.3f ms  worst %.3f ms  over 16.7 ms: "
                "%d  memory %.0f bytes/line\n",
                what, r.medianMs, r.meanMs, r.p99Ms, r.worstMs, r.overBudget, r.bytesPerLine);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(VZ_QML_DIR));
    measure(engine, true, 20); // warm the caches of both paths
    // Alternating rounds, so a busy machine weighs on both alike.
    std::vector<double> plainMedians, tailedMedians;
    for (int round = 0; round < 3; ++round) {
        const Run plain = measure(engine, false, count);
        const Run tailed = measure(engine, true, count);
        print("no tails", plain);
        print("tails", tailed);
        plainMedians.push_back(plain.medianMs);
        tailedMedians.push_back(tailed.medianMs);
    }
    std::sort(plainMedians.begin(), plainMedians.end());
    std::sort(tailedMedians.begin(), tailedMedians.end());
    std::printf("ratio (tails / no tails, median frame of the middle round): %.3f\n",
                tailedMedians[1] / plainMedians[1]);
    return 0;
}
