#include "pageservice.h"

#include "roomsim/joinservice.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrlQuery>

namespace vz {

namespace {

QByteArray reasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    default:
        return "Error";
    }
}

void fill(QImage &image, const QRect &area, QRgb colour)
{
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x)
            line[x] = colour;
    }
}

// One digit as seven segments in a cell of `w` by `h` at (x, y): drawn with plain fills, so no
// font (and no GUI application) is needed.
void drawDigit(QImage &image, int digit, int x, int y, int w, int h, QRgb colour)
{
    // Bits a (top), b (top right), c (bottom right), d (bottom), e (bottom left), f (top left),
    // g (middle).
    static const int segments[10] = {63, 6, 91, 79, 102, 109, 125, 7, 127, 111};
    const int t = w / 5;
    const int on = segments[digit % 10];
    const QRect parts[7] = {
        {x, y, w, t},
        {x + w - t, y, t, h / 2},
        {x + w - t, y + h / 2, t, h / 2},
        {x, y + h - t, w, t},
        {x, y + h / 2, t, h / 2},
        {x, y, t, h / 2},
        {x, y + (h - t) / 2, w, t},
    };
    for (int i = 0; i < 7; ++i) {
        if (on & (1 << i))
            fill(image, parts[i], colour);
    }
}

QByteArray makePage(int number)
{
    QImage image(PageService::PAGE_WIDTH, PageService::PAGE_HEIGHT, QImage::Format_RGB32);
    image.fill(qRgb(0xff, 0xff, 0xff));
    fill(image, QRect(0, 0, image.width(), PageService::BAND_HEIGHT),
         PageService::bandColour(number));
    // A light frame and ruled lines, so a page reads as a page.
    const QRgb rule = qRgb(0xdd, 0xe3, 0xea);
    for (int y = PageService::BAND_HEIGHT + 60; y < image.height() - 20; y += 60)
        fill(image, QRect(40, y, image.width() - 80, 2), rule);
    fill(image, QRect(0, 0, 4, image.height()), rule);
    fill(image, QRect(image.width() - 4, 0, 4, image.height()), rule);
    fill(image, QRect(0, image.height() - 4, image.width(), 4), rule);

    const QString digits = QString::number(number);
    const int w = 120;
    const int h = 240;
    const int gap = 40;
    const int total = int(digits.size()) * w + int(digits.size() - 1) * gap;
    int x = (image.width() - total) / 2;
    const int y = PageService::BAND_HEIGHT + (image.height() - PageService::BAND_HEIGHT - h) / 2;
    for (const QChar c : digits) {
        drawDigit(image, c.digitValue(), x, y, w, h, qRgb(0x26, 0x32, 0x38));
        x += w + gap;
    }
    return JoinService::png(image);
}

} // namespace

PageService::PageService(QObject *parent) : QObject(parent)
{
    for (int n = 1; n <= PAGE_COUNT; ++n)
        m_pages << makePage(n);
}

PageService::~PageService() = default;

unsigned PageService::bandColour(int number)
{
    return QColor::fromHsv(((number - 1) * 67) % 360, 160, 220).rgb();
}

QByteArray PageService::pagePng(int number)
{
    return number >= 1 && number <= PAGE_COUNT ? makePage(number) : QByteArray();
}

bool PageService::serve(QTcpSocket *socket, const QByteArray &head)
{
    const QByteArray requestLine = head.left(head.indexOf('\n')).trimmed();
    const QList<QByteArray> parts = requestLine.split(' ');
    if (parts.size() != 3 || !parts.at(1).startsWith(PAGES_PATH))
        return false;
    const QByteArray &target = parts.at(1);
    if (parts.at(0) != "GET") {
        answer(socket, 405, target);
        return true;
    }
    const qsizetype mark = target.indexOf('?');
    const QByteArray name = (mark < 0 ? target : target.left(mark)).mid(qstrlen(PAGES_PATH));
    const QUrlQuery query(QString::fromLatin1(mark < 0 ? QByteArray() : target.mid(mark + 1)));
    const QString session = query.queryItemValue(QStringLiteral("session"), QUrl::FullyDecoded);
    const QString token = query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
    // The pair is checked before anything about the page is told.
    if (session.isEmpty() || token.isEmpty() || !m_credentials || !m_credentials(session, token)) {
        answer(socket, 403, target);
        return true;
    }
    static const QRegularExpression page(QStringLiteral("^([1-9][0-9]{0,2})\\.png$"));
    const auto match = page.match(QString::fromLatin1(name));
    const int number = match.hasMatch() ? match.captured(1).toInt() : 0;
    if (number < 1 || number > PAGE_COUNT) {
        answer(socket, 404, target);
        return true;
    }
    answer(socket, 200, target, m_pages.at(number - 1));
    return true;
}

void PageService::answer(QTcpSocket *socket, int status, const QByteArray &target,
                         const QByteArray &body)
{
    if (m_journal)
        m_journal(QJsonObject{{QStringLiteral("kind"), QStringLiteral("http")},
                              {QStringLiteral("target"), QString::fromLatin1(target)},
                              {QStringLiteral("status"), status}});
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonOf(status) + "\r\n" +
                     (status == 200 ? QByteArray("Content-Type: image/png\r\n")
                                    : QByteArray("Content-Type: text/plain; charset=utf-8\r\n")) +
                     "Content-Length: " + QByteArray::number(body.size()) +
                     "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + body;
    socket->write(out);
    socket->disconnectFromHost();
}

} // namespace vz
