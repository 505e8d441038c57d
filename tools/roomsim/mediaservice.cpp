#include "mediaservice.h"

#include "platform/time/timer.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpSocket>

#include <memory>

namespace vz {

namespace {
constexpr qint64 kPiece = 64 * 1024;

QByteArray reasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 206:
        return "Partial Content";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 416:
        return "Range Not Satisfiable";
    default:
        return "Error";
    }
}

QByteArray contentTypeOf(const QString &name)
{
    if (name.endsWith(QLatin1String(".flv")))
        return "video/x-flv";
    if (name.endsWith(QLatin1String(".mp4")))
        return "video/mp4";
    if (name.endsWith(QLatin1String(".mp3")))
        return "audio/mpeg";
    return "application/octet-stream";
}

// "bytes=A-B", "bytes=A-" or "bytes=-N" against `size`; false when it cannot be met.
bool parseRange(const QByteArray &value, qint64 size, qint64 &from, qint64 &to)
{
    static const QRegularExpression re(QStringLiteral("^bytes=(\\d*)-(\\d*)$"));
    const auto m = re.match(QString::fromLatin1(value.trimmed()));
    if (!m.hasMatch() || (m.capturedLength(1) == 0 && m.capturedLength(2) == 0))
        return false;
    if (m.capturedLength(1) == 0) {
        const qint64 suffix = m.captured(2).toLongLong();
        if (suffix <= 0)
            return false;
        from = std::max<qint64>(0, size - suffix);
        to = size - 1;
    } else {
        from = m.captured(1).toLongLong();
        to = m.capturedLength(2) ? std::min(m.captured(2).toLongLong(), size - 1) : size - 1;
    }
    return from < size && from <= to;
}
} // namespace

MediaService::MediaService(QObject *parent) : QObject(parent) {}

MediaService::~MediaService() = default;

void MediaService::setRate(const QString &name, qint64 bytesPerSecond)
{
    if (bytesPerSecond > 0)
        m_rates.insert(name, bytesPerSecond);
    else
        m_rates.remove(name);
}

bool MediaService::serve(QTcpSocket *socket, const QByteArray &head)
{
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> parts = lines.value(0).trimmed().split(' ');
    if (parts.size() != 3 || !parts.at(1).startsWith(MEDIA_PATH))
        return false;
    const QByteArray &target = parts.at(1);
    QByteArray rangeHeader;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        if (line.toLower().startsWith("range:"))
            rangeHeader = line.mid(6).trimmed();
    }
    if (parts.at(0) != "GET") {
        answer(socket, 405, {}, target, rangeHeader);
        return true;
    }
    const qsizetype mark = target.indexOf('?');
    const QString name = QString::fromLatin1(
        (mark < 0 ? target : target.left(mark)).mid(qsizetype(qstrlen(MEDIA_PATH))));
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9._-]*$"));
    const QString path = m_directory + u'/' + name;
    const QFileInfo info(path);
    if (m_directory.isEmpty() || !plain.match(name).hasMatch() || !info.isFile()) {
        answer(socket, 404, "Content-Length: 0\r\n", target, rangeHeader);
        return true;
    }
    const qint64 size = info.size();
    qint64 from = 0;
    qint64 to = size - 1;
    int status = 200;
    QByteArray headers = "Content-Type: " + contentTypeOf(name) + "\r\nAccept-Ranges: bytes\r\n";
    if (!rangeHeader.isEmpty()) {
        if (!parseRange(rangeHeader, size, from, to)) {
            answer(socket, 416,
                   "Content-Range: bytes */" + QByteArray::number(size) +
                       "\r\nContent-Length: 0\r\n",
                   target, rangeHeader);
            return true;
        }
        status = 206;
        headers += "Content-Range: bytes " + QByteArray::number(from) + '-' +
                   QByteArray::number(to) + '/' + QByteArray::number(size) + "\r\n";
    }
    const qint64 length = size > 0 ? to - from + 1 : 0;
    headers += "Content-Length: " + QByteArray::number(length) + "\r\n";
    answer(socket, status, headers, target, rangeHeader);
    stream(socket, path, from, length, m_rates.value(name, 0));
    return true;
}

void MediaService::answer(QTcpSocket *socket, int status, const QByteArray &headers,
                          const QByteArray &target, const QByteArray &range)
{
    if (m_journal) {
        QJsonObject entry{{QStringLiteral("kind"), QStringLiteral("http")},
                          {QStringLiteral("target"), QString::fromLatin1(target)},
                          {QStringLiteral("status"), status}};
        if (!range.isEmpty())
            entry.insert(QStringLiteral("range"), QString::fromLatin1(range));
        m_journal(entry);
    }
    socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonOf(status) + "\r\n" +
                  headers + "Cache-Control: no-store\r\nConnection: close\r\n\r\n");
    if (status >= 300)
        socket->disconnectFromHost();
}

void MediaService::stream(QTcpSocket *socket, const QString &path, qint64 from, qint64 length,
                          qint64 rate)
{
    auto file = std::make_shared<QFile>(path);
    if (!file->open(QIODevice::ReadOnly) || !file->seek(from)) {
        socket->disconnectFromHost();
        return;
    }
    auto left = std::make_shared<qint64>(length);
    QPointer<QTcpSocket> guard(socket);
    // Without a limit the next piece goes once the last one has left; with one, a piece of
    // rate / 20 bytes every RATE_TICK_MS.
    const qint64 piece = rate > 0 ? std::max<qint64>(1, rate * RATE_TICK_MS / 1000) : kPiece;
    auto *timer = new Timer(rate > 0 ? RATE_TICK_MS : 1, true, socket);
    connect(timer, &Timer::timeout, socket, [guard, file, left, piece, timer] {
        if (!guard)
            return;
        if (guard->bytesToWrite() > 4 * kPiece)
            return;
        if (*left <= 0) {
            timer->stop();
            guard->disconnectFromHost();
            return;
        }
        const QByteArray bytes = file->read(std::min(piece, *left));
        if (bytes.isEmpty()) {
            *left = 0;
            return;
        }
        *left -= bytes.size();
        guard->write(bytes);
    });
    connect(socket, &QTcpSocket::disconnected, timer, &Timer::stop);
    timer->start();
}

} // namespace vz
