// The board manager on entry and after it, in the skinned room view at tablet size (2048 x
// 1536) in a shown window: from the "notifyWhiteboardsStatus" callback (four boards; the
// current one shows page 2 of a document and holds N strokes of 60 segments; board two a page
// and 200 strokes, board three 200 strokes, board four empty) to the first frame showing the
// current board's strokes, then the frames that follow: a scroll of the board, one live
// "sendVarsToWhiteboard" draw and one "delete" (each five times; the worst counts).
//
// The callbacks reach the room through the real gateway (ZymGateway's callback table, the
// whiteboard and documents gateways, the events) from a fake media-server connection that
// hands them in as the RTMP client object would, the JSON text in one AMF string. The pages
// are PNG images served over HTTP by a small server inside this program on a loopback address
// (127.0.43.1 unless given), fetched by the page items through Qt's network stack.
//
// Beside it, on the same board, the same window size and the same renderer: the strokes model
// alone (the commands' text parsed and replayed without painting) and the strokes layer's
// first paint (replay onto a shown layer plus the first frame), and the ratios of the whole
// path to them (what the gateway, the page load and the scene add). Memory: the heap the room
// keeps per stroke at N = 20,000 (against the same room with no strokes) next to what the
// model and a hidden layer keep.
//
// A frame is the change, then a requested update, up to QQuickWindow::frameSwapped. Run it on
// a display (bench/board_manager_bench.sh starts an Xvfb and runs it on the software renderer
// and on OpenGL through Mesa's llvmpipe).
//
//   board_manager_bench [--host 127.0.43.1] [--n 1000,10000,20000] [--repeats 5]
#include "gateway/entities/jsontext.h"
#include "gateway/fakenetconnection.h"
#include "gateway/gateways/whiteboardgateway.h"
#include "gateway/gateways/zymgateway.h"
#include "platform/amf/amfvalue.h"
#include "platform/device/keepawake.h"
#include "platform/i18n/texts.h"
#include "platform/ui/viewfactory.h"
#include "room/components/overlaybasecomponent.h"
#include "room/components/roomcomponent.h"
#include "room/context/roomcontext.h"
#include "room/controllers/uicontroller.h"
#include "room/storage/appstoragemanager.h"
#include "seededboard.h"
#include "shell/commons/commonuistyles.h"
#include "shell/properties/deviceclassifier.h"
#include "shell/properties/tabletproperties.h"
#include "support/quietkeepawake.h"
#include "whiteboard/pageimageitem.h"
#include "whiteboard/strokelayeritem.h"
#include "whiteboard/whiteboardcontroller.h"
#include "whiteboard/whiteboardwindow.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHostAddress>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

using namespace vz;
using namespace vz::bench;

namespace {

constexpr QSize kTablet(2048, 1536);
constexpr double kBudgetMs = 1000.0 / 60;
// A portrait document page, taller than the board, so the board scrolls.
constexpr QSize kPage(1600, 2070);
constexpr int kSegments = 60;
int g_repeats = 5;
constexpr int kOtherStrokes = 200;

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// Spins the event loop until `done` holds or `timeoutMs` passes; whether it held.
bool spinUntil(const std::function<bool()> &done, int timeoutMs = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The change, then the next frame: how long both took (and in `changeMs` the change alone).
double frame(QQuickWindow &window, const std::function<void()> &change, double *changeMs = nullptr,
             int timeoutMs = 5000)
{
    bool swapped = false;
    const auto c = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    QElapsedTimer t;
    t.start();
    change();
    if (changeMs)
        *changeMs = msSince(t);
    window.requestUpdate();
    spinUntil([&] { return swapped; }, timeoutMs);
    const double ms = msSince(t);
    QObject::disconnect(c);
    return ms;
}

// Lets pending changes render. A window with nothing changed renders no frame on OpenGL, so
// each wait is short.
void settle(QQuickWindow &window, int frames = 10)
{
    for (int i = 0; i < frames; ++i)
        frame(
            window, [] {}, nullptr, 100);
}

// A document page: ruled lines and blocks of grey, so the PNG is not trivially small.
QByteArray pagePng(int seed)
{
    QImage image(kPage, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    std::mt19937 rng(seed);
    p.setPen(QPen(QColor(0xC8, 0xD8, 0xE8), 2));
    for (int y = 120; y < kPage.height(); y += 48)
        p.drawLine(80, y, kPage.width() - 80, y);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 60; ++i) {
        p.setBrush(QColor::fromHsv(int(rng() % 360), 40, 200 + int(rng() % 40)));
        p.drawRect(80 + int(rng() % 1200), 120 + int(rng() % 1800), 60 + int(rng() % 300),
                   20 + int(rng() % 30));
    }
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The pages over HTTP/1.1: GET /pages/<document>/<n>.png answers the PNG (one request a
// connection), anything else 404.
class PageServer : public QObject {
public:
    bool listen(const QString &host)
    {
        for (const char *doc : {"lesson", "atlas"})
            for (int n = 1; n <= 3; ++n)
                m_pages[QStringLiteral("/pages/%1/%2.png").arg(QLatin1String(doc)).arg(n)] =
                    pagePng(n * 31 + int(qstrlen(doc)));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection())
                serve(s);
        });
        return m_server.listen(QHostAddress(host), 0);
    }
    QString base() const
    {
        return QStringLiteral("http://%1:%2")
            .arg(m_server.serverAddress().toString())
            .arg(m_server.serverPort());
    }
    int served() const { return m_served; }

private:
    void serve(QTcpSocket *socket)
    {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            QByteArray &request = m_requests[socket];
            request += socket->readAll();
            if (!request.contains("\r\n\r\n"))
                return;
            const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
            QByteArray path = line.size() > 1 ? line.at(1) : QByteArray();
            path = path.left(path.indexOf('?') >= 0 ? path.indexOf('?') : path.size());
            const auto page = m_pages.find(QString::fromLatin1(path));
            QByteArray head;
            QByteArray body;
            if (line.value(0) == "GET" && page != m_pages.end()) {
                body = page->second;
                head = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n";
                ++m_served;
            } else {
                head = "HTTP/1.1 404 Not Found\r\n";
            }
            head += "Content-Length: " + QByteArray::number(body.size()) +
                    "\r\nConnection: close\r\n\r\n";
            socket->write(head + body);
            socket->disconnectFromHost();
            m_requests.erase(socket);
        });
    }

    QTcpServer m_server;
    std::map<QString, QByteArray> m_pages;
    std::map<QTcpSocket *, QByteArray> m_requests;
    int m_served = 0;
};

QJsonArray library(const QString &base)
{
    QJsonArray documents;
    for (const char *doc : {"lesson", "atlas"}) {
        QJsonArray pages;
        for (int n = 1; n <= 3; ++n)
            pages.append(QJsonObject{
                {QStringLiteral("number"), QString::number(n)},
                {QStringLiteral("url"), QStringLiteral("%1/pages/%2/%3.png?s={session.key}&"
                                                       "t={user.token}")
                                            .arg(base, QLatin1String(doc))
                                            .arg(n)}});
        documents.append(
            QJsonObject{{QStringLiteral("key"), QStringLiteral("%1.pdf").arg(QLatin1String(doc))},
                        {QStringLiteral("title"), QLatin1String(doc)},
                        {QStringLiteral("documentType"), QStringLiteral("pdf")},
                        {QStringLiteral("numberOfPages"), 3},
                        {QStringLiteral("pages"), pages}});
    }
    return documents;
}

QString text(const QJsonValue &value)
{
    const QJsonDocument document =
        value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    return QString::fromUtf8(document.toJson(QJsonDocument::Compact));
}

QString userJson()
{
    const QJsonObject user{
        {QStringLiteral("clientId"), QStringLiteral("c-1")},
        {QStringLiteral("firstName"), QStringLiteral("Zor")},
        {QStringLiteral("sessionKey"), QStringLiteral("k 1")},
        {QStringLiteral("securityToken"), QStringLiteral("t/2")},
        {QStringLiteral("isTeacher"), false},
        {QStringLiteral("isStudent"), true},
        {QStringLiteral("isAllowedToWriteInWhiteboard"), false},
        {QStringLiteral("currentClassRoom"),
         QJsonObject{{QStringLiteral("allowUseMultpleWhiteboards"), true}}},
    };
    return QString::fromUtf8(QJsonDocument(user).toJson(QJsonDocument::Compact));
}

struct Run {
    int n = 0;
    double gateway = 0, page = 0, scene = 0, first = 0; // ms from the callback
    double bytes = 0;                                   // heap the room keeps after the load
    double statusBytes = 0;                             // the status text
    bool pastCap = false; // longer than the callbacks' JSON text may be
    std::vector<double> scroll, draw, remove;
    std::vector<double> drawChange, removeChange; // the callback's part of those frames
};

struct Model {
    double parse = 0, replay = 0, layerFirst = 0, bytesPerStroke = 0;
};

double worst(const std::vector<double> &ms)
{
    return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
}
double median(std::vector<double> ms)
{
    if (ms.empty())
        return 0;
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

class Bench {
public:
    bool start(const QString &host)
    {
        if (!m_pages.listen(host)) {
            std::fprintf(stderr, "board_manager_bench: cannot listen on %s\n", qPrintable(host));
            return false;
        }
        KeepAwake::Instance().setBackend(std::make_unique<test::QuietKeepAwake>());
        AppStorageManager::Instance().setStorageDirectory(m_storage.path());
        Texts::Instance()->setLocale(QStringLiteral("en_US"));
        RoomContext::setCurrentDeviceProperties(&m_tablet);
        const auto sizes = DeviceClassifier::baseSizes(m_tablet, kTablet.width(), kTablet.height());
        CommonUIStyles *styles = CommonUIStyles::Instance();
        styles->setBaseFontSize(sizes.fontSize);
        styles->setBaseElementSpacing(sizes.elementSpacing);
        styles->setBaseElementScale(sizes.elementScale);

        ZymGateway::Instance().setConnectionFactory(m_connections.factory());
        m_engine.addImportPath(QStringLiteral(VZ_QML_DIR));
        m_window.resize(kTablet);
        m_window.setColor(Qt::black);
        ViewFactory *factory = ViewFactory::forEngine(&m_engine);
        m_room = factory->create<RoomComponent>(QStringLiteral("Vantrelzym.Room.Skins"),
                                                QStringLiteral("RoomComponent"), {},
                                                m_window.contentItem());
        if (!m_room) {
            std::fprintf(stderr, "board_manager_bench: %s\n", qPrintable(factory->errorString()));
            return false;
        }
        m_room->setSize(kTablet);
        m_room->setDeviceProperties(&m_tablet);
        m_room->setScreenWidth(kTablet.width());
        m_room->setScreenHeight(kTablet.height());
        m_window.show();
        settle(m_window);

        m_room->startRoomByURL(QStringLiteral("vantrelzym://?serverHost=127.0.43.1&appName=zym&"
                                              "lang=en-US&externalSystemKey=ext&instKey=inst&"
                                              "eventKey=ev&token=tk&displayName=Zor"),
                               QStringLiteral("vantrelzym://"));
        if (!m_connections.last()) {
            std::fprintf(stderr, "board_manager_bench: the room made no connection\n");
            return false;
        }
        m_connections.last()->accept();
        invoke(QStringLiteral("setCurrentParticipant"), userJson());
        // The entry's answer; the room's controllers may call the server from it.
        rtmp::NetConnection::ResultHandler entered;
        for (const auto &call : m_connections.lastRecord().calls)
            if (call.method == QLatin1String("enterEventRoom"))
                entered = call.onResult;
        if (entered)
            entered(amf::Value());
        invoke(QStringLiteral("notifyDocumentsList"), text(library(m_pages.base())));
        m_boards = qobject_cast<WhiteboardWindow *>(m_room->whiteboardWindow());
        if (!m_boards || !m_room->whiteboardController()) {
            std::fprintf(stderr, "board_manager_bench: no board window\n");
            return false;
        }
        // The boards' column in view.
        auto shownAt = [this] {
            return m_boards->mapRectToScene(QRectF(QPointF(), m_boards->size()));
        };
        for (int i = 0; i < 3 && shownAt().left() >= kTablet.width() - 1; ++i) {
            if (UIController *ui = m_room->uiController())
                ui->moveWindowColumnsLeft();
            spinUntil([] { return false; }, 1500);
            std::printf("step %d: board window at %.0f\n", i, shownAt().left());
        }
        settle(m_window);
        const QRectF shown = shownAt();
        std::printf("board window at %.0f,%.0f %.0fx%.0f in a %dx%d window; pages from %s\n",
                    shown.x(), shown.y(), shown.width(), shown.height(), kTablet.width(),
                    kTablet.height(), qPrintable(m_pages.base()));
        return true;
    }

    // Callback `method` with its argument as the server sends it: the JSON text.
    void invoke(const QString &method, const QString &json)
    {
        m_connections.lastRecord().client->invokeClientMethod(method, {amf::Value(json)});
    }

    QString current() const { return RoomContext::WhiteboardIds().value(0); }

    QJsonObject status(const Board *board) const
    {
        const QStringList ids = RoomContext::WhiteboardIds();
        QJsonArray content;
        for (int i = 0; i < ids.size(); ++i) {
            QJsonObject entry{{QStringLiteral("id"), ids.at(i)}};
            if (!board) {
                entry.insert(QStringLiteral("commands"), QJsonArray());
            } else if (i == 0) {
                entry.insert(QStringLiteral("commands"), board->envelopes);
                entry.insert(QStringLiteral("currentDocument"),
                             QJsonObject{{QStringLiteral("key"), QStringLiteral("lesson.pdf")},
                                         {QStringLiteral("page"), 2}});
            } else if (i == 1 || i == 2) {
                entry.insert(QStringLiteral("commands"), m_other.envelopes);
                if (i == 1)
                    entry.insert(QStringLiteral("currentDocument"),
                                 QJsonObject{{QStringLiteral("key"), QStringLiteral("atlas.pdf")},
                                             {QStringLiteral("page"), 1}});
            } else {
                entry.insert(QStringLiteral("commands"), QJsonArray());
            }
            content.append(entry);
        }
        return QJsonObject{{QStringLiteral("currentWhiteboardId"), current()},
                           {QStringLiteral("whiteboardsContent"), content}};
    }

    QQuickItem *part(const QString &suffix) const { return m_boards->boardPart(suffix, current()); }
    StrokeLayerItem *layer() const
    {
        QQuickItem *content = part(QStringLiteral("_data_container"));
        const QString name = StrokeLayerItem::layerId(current());
        for (QQuickItem *child : content ? content->childItems() : QList<QQuickItem *>())
            if (child->objectName() == name)
                return qobject_cast<StrokeLayerItem *>(child);
        return nullptr;
    }

    // Every board emptied by a status without content, the deleted items gone.
    void empty()
    {
        invoke(QStringLiteral("notifyWhiteboardsStatus"), text(status(nullptr)));
        settle(m_window, 3);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle(m_window, 3);
    }

    bool load(const Board &board, Run &run)
    {
        empty();
        const QJsonObject object = status(&board);
        const QString json = text(object);
        run.statusBytes = double(json.toUtf8().size());
        // The callback drops a text above the gateway's cap; such a status is handed to the
        // whiteboard gateway as parsed JSON, past the text parse.
        run.pastCap = run.statusBytes > JsonText::kMaxTextBytes;
        const double before = heapBytes();
        bool pageLoaded = false;
        double pageAt = 0;
        QElapsedTimer t;
        t.start();
        if (run.pastCap)
            WhiteboardGateway::Instance().notifyWhiteboardsStatus(object);
        else
            invoke(QStringLiteral("notifyWhiteboardsStatus"), json);
        run.gateway = msSince(t);
        auto *image = qobject_cast<PageImageItem *>(part(QStringLiteral("_image")));
        if (!image) {
            std::fprintf(stderr, "board_manager_bench: no page on the current board\n");
            return false;
        }
        // Decoded: told before "loaded", which the board manager shows the strokes on.
        QObject::connect(image, &PageImageItem::statusChanged, image, [&] {
            if (image->status() == PageImageItem::Ready && !pageLoaded) {
                pageLoaded = true;
                pageAt = msSince(t);
            }
        });
        if (!spinUntil([&] { return pageLoaded; })) {
            std::fprintf(stderr, "board_manager_bench: the page did not load\n");
            return false;
        }
        run.page = pageAt - run.gateway;
        StrokeLayerItem *strokes = layer();
        if (!board.envelopes.isEmpty() && (!strokes || !strokes->isVisible())) {
            std::fprintf(stderr, "board_manager_bench: the strokes did not show with the page\n");
            return false;
        }
        bool swapped = false;
        const auto c =
            QObject::connect(&m_window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
        m_window.requestUpdate();
        spinUntil([&] { return swapped; });
        QObject::disconnect(c);
        run.first = msSince(t);
        run.scene = run.first - pageAt;
        run.bytes = heapBytes() - before;
        m_scale = m_room->whiteboardController()->board(current()).scale;
        return true;
    }

    void following(const Board &board, Run &run)
    {
        settle(m_window);
        auto *scroller = part(QStringLiteral("_scroller"));
        std::mt19937 rng(5);
        for (int i = 0; i < g_repeats; ++i) {
            run.scroll.push_back(
                frame(m_window, [&] { scroller->setProperty("contentY", 150.0 * ((i % 2) + 1)); }));
            Shape unused;
            const QJsonArray stroke =
                makeStroke(rng, 900000 + i, kSegments, QSizeF(kPage) * 0.6, unused);
            const QString draw = text(envelope(QStringLiteral("draw"), stroke));
            double changed = 0;
            run.draw.push_back(frame(
                m_window, [&] { invoke(QStringLiteral("sendVarsToWhiteboard"), draw); }, &changed));
            run.drawChange.push_back(changed);
            const QString victim = board.order.at(board.order.size() * (i + 1) / (g_repeats + 2));
            const QString remove = text(envelope(QStringLiteral("delete"), QJsonArray{victim}));
            run.remove.push_back(frame(
                m_window, [&] { invoke(QStringLiteral("sendVarsToWhiteboard"), remove); },
                &changed));
            run.removeChange.push_back(changed);
        }
        scroller->setProperty("contentY", 0.0);
    }

    // The model alone and the strokes layer's first paint, on the same board.
    Model model(const Board &board)
    {
        Model m;
        const QByteArray commands = statusText(board);
        QElapsedTimer t;
        t.start();
        const QList<WhiteboardCommand> parsed = parseStatus(commands);
        m.parse = msSince(t);
        {
            NullLayer none;
            t.restart();
            const StrokeList strokes = replay(none, parsed);
            m.replay = msSince(t);
        }
        {
            QQuickWindow window;
            window.resize(kTablet);
            window.setColor(Qt::white);
            window.show();
            settle(window, 3);
            auto *layer = new StrokeLayerItem(window.contentItem());
            layer->setContentSize(kPage);
            layer->setContentScale(m_scale);
            settle(window, 2);
            StrokeList strokes;
            m.layerFirst = frame(window, [&] { strokes = replay(*layer, parsed); });
            delete layer;
        }
        {
            StrokeLayerItem layer;
            layer.setVisible(false);
            layer.setContentSize(kPage);
            layer.setContentScale(m_scale);
            const double before = heapBytes();
            const StrokeList strokes = replay(layer, parseStatus(commands));
            m.bytesPerStroke = (heapBytes() - before) / double(strokes.size());
        }
        return m;
    }

    int served() const { return m_pages.served(); }
    void setOther(Board other) { m_other = std::move(other); }

private:
    PageServer m_pages;
    QTemporaryDir m_storage;
    TabletProperties m_tablet;
    test::FakeConnectionFactory m_connections;
    QQmlEngine m_engine;
    QQuickWindow m_window;
    RoomComponent *m_room = nullptr;
    WhiteboardWindow *m_boards = nullptr;
    Board m_other;
    qreal m_scale = 1;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QSG_RENDER_LOOP"))
        qputenv("QSG_RENDER_LOOP", "basic");
    // A requested update is rendered at the next pass of the event loop, not after the
    // platform's 5 ms idle wait: a frame is the work it takes.
    if (qEnvironmentVariableIsEmpty("QT_QPA_UPDATE_IDLE_TIME"))
        qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    QGuiApplication app(argc, argv);
    QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans")));
    QCommandLineParser options;
    options.addOption({QStringLiteral("host"), QStringLiteral("The page server's address."),
                       QStringLiteral("address"), QStringLiteral("127.0.43.1")});
    options.addOption({QStringLiteral("n"), QStringLiteral("Stroke counts, comma-separated."),
                       QStringLiteral("list"), QStringLiteral("1000,10000,20000")});
    options.addOption(
        {QStringLiteral("repeats"),
         QStringLiteral("Frames of each kind after the load (5; more for a profile)."),
         QStringLiteral("count"), QStringLiteral("5")});
    options.process(app);
    g_repeats = std::max(1, options.value(QStringLiteral("repeats")).toInt());
    std::vector<int> counts;
    for (const QString &n : options.value(QStringLiteral("n")).split(QLatin1Char(',')))
        if (n.toInt() > 0)
            counts.push_back(n.toInt());

    std::printf("renderer: %s\n", qgetenv("QT_QUICK_BACKEND").isEmpty()
                                      ? "OpenGL"
                                      : qgetenv("QT_QUICK_BACKEND").constData());
    Bench bench;
    QElapsedTimer clock;
    clock.start();
    auto mark = [&](const char *what) {
        std::fprintf(stderr, "[%6.1f s] %s\n", clock.elapsed() / 1000.0, what);
    };
    if (!bench.start(options.value(QStringLiteral("host"))))
        return 1;
    bench.setOther(makeBoard(kOtherStrokes, kSegments, QSizeF(kPage), 23));

    // The room with its pages and no strokes on the current board: what the strokes add is
    // measured against it.
    Board bare = makeBoard(1, kSegments, QSizeF(kPage), 29);
    bare.envelopes = QJsonArray();
    Run baseline;
    mark("started");
    if (!bench.load(bare, baseline))
        return 1;

    std::vector<Run> runs;
    std::vector<Model> models;
    for (int n : counts) {
        const Board board = makeBoard(n, kSegments, QSizeF(kPage));
        Run run;
        run.n = n;
        if (!bench.load(board, run))
            return 1;
        std::printf("N %6d loaded; the frames after it follow\n", n);
        std::fflush(stdout);
        mark("loaded");
        bench.following(board, run);
        mark("frames done");
        runs.push_back(run);
        models.push_back(bench.model(board));
        mark("model done");
        if (run.pastCap)
            std::printf("N %6d: the status text (%.1f MB) is above the callbacks' cap of %.1f MB "
                        "(JsonText::kMaxTextBytes), which drops it and leaves the boards empty; "
                        "handed to the whiteboard gateway parsed instead\n",
                        n, run.statusBytes / 1e6, JsonText::kMaxTextBytes / 1e6);
        std::printf("N %6d: status %.1f MB; first frame %8.1f ms (gateway and replay %7.1f, page "
                    "%6.1f, scene %7.1f); scroll %.2f, draw %.2f, delete %.2f ms (worst of %d)\n",
                    n, run.statusBytes / 1e6, run.first, run.gateway, run.page, run.scene,
                    worst(run.scroll), worst(run.draw), worst(run.remove), g_repeats);
        std::fflush(stdout);
    }

    std::printf("\nFrom the callback to the first frame with the strokes (ms), against the strokes "
                "model alone (parse + replay) and the layer's first paint (replay + frame):\n");
    std::printf("%6s | %9s %9s %7s %9s | %8s %8s %9s | %6s %6s | %7s %7s\n", "N", "first",
                "gateway", "page", "scene", "parse", "replay", "layer 1st", "x mdl", "x lyr",
                "gw/mdl", "sc/lyr");
    for (size_t i = 0; i < runs.size(); ++i) {
        const Run &r = runs[i];
        const Model &m = models[i];
        const double modelMs = m.parse + m.replay;
        std::printf("%6d | %9.1f %9.1f %7.1f %9.1f | %8.1f %8.1f %9.1f | %6.2f %6.2f | %7.2f "
                    "%7.2f\n",
                    r.n, r.first, r.gateway, r.page, r.scene, m.parse, m.replay, m.layerFirst,
                    r.first / modelMs, r.first / m.layerFirst, r.gateway / modelMs,
                    r.scene / m.layerFirst);
    }
    std::printf("\nFrames after the load (ms, median / worst of %d; ratio = worst / 16.7 ms):\n",
                g_repeats);
    bool withinBudget = true;
    for (const Run &r : runs) {
        std::printf("%6d | scroll %6.2f / %6.2f (%.2f) | draw %6.2f / %6.2f (%.2f) | delete "
                    "%6.2f / %6.2f (%.2f)\n",
                    r.n, median(r.scroll), worst(r.scroll), worst(r.scroll) / kBudgetMs,
                    median(r.draw), worst(r.draw), worst(r.draw) / kBudgetMs, median(r.remove),
                    worst(r.remove), worst(r.remove) / kBudgetMs);
        std::printf("       | of which the callback: draw %.2f / %.2f, delete %.2f / %.2f\n",
                    median(r.drawChange), worst(r.drawChange), median(r.removeChange),
                    worst(r.removeChange));
        if (r.n == 10000)
            withinBudget = std::max({worst(r.scroll), worst(r.draw), worst(r.remove)}) <= kBudgetMs;
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].n != 20000)
            continue;
        const double perStroke = (runs[i].bytes - baseline.bytes) / runs[i].n;
        std::printf("\nHeap per stroke at N = 20,000: room %.0f B (against the room without "
                    "strokes), model and hidden layer %.0f B, ratio %.2f\n",
                    perStroke, models[i].bytesPerStroke, perStroke / models[i].bytesPerStroke);
    }
    std::printf("pages served: %d\n", bench.served());
    for (const Run &r : runs)
        if (r.n == 10000)
            std::printf("goal at N = 10,000 (every frame after the load within 16.7 ms): %s\n",
                        withinBudget ? "met" : "missed");
    return 0;
}
