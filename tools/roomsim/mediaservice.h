#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>

class QTcpSocket;

namespace vz {

// Media files of the room's document library on the join service's HTTP port:
//
//   GET /media/<name>[?query]     the file <name> of the media directory
//
// with "Range: bytes=A-B" (206 and Content-Range; 416 beyond the end), an optional rate limit
// per file (bytes a second, for slow downloads) and 404 for a name that is not there. Names are
// plain file names (letters, digits, ".", "_", "-"); anything else is 404. Every request is
// journalled as {"kind":"http","target":<path with its query>,"status":...,"range":...}.
class MediaService : public QObject {
    Q_OBJECT
public:
    static constexpr const char *MEDIA_PATH = "/media/";
    // How often a rate-limited answer writes its next piece.
    static constexpr int RATE_TICK_MS = 50;

    using Journal = std::function<void(const QJsonObject &)>;

    explicit MediaService(QObject *parent = nullptr);
    ~MediaService() override;

    void setDirectory(const QString &directory) { m_directory = directory; }
    const QString &directory() const { return m_directory; }
    // Bytes a second for the file `name`; 0 lifts the limit.
    void setRate(const QString &name, qint64 bytesPerSecond);
    void setJournal(Journal journal) { m_journal = std::move(journal); }

    // Takes the request when its target is under MEDIA_PATH: answers it on `socket` and returns
    // true. `head` is the request head without its final blank line.
    bool serve(QTcpSocket *socket, const QByteArray &head);

private:
    void answer(QTcpSocket *socket, int status, const QByteArray &headers, const QByteArray &target,
                const QByteArray &range);
    void stream(QTcpSocket *socket, const QString &path, qint64 from, qint64 length, qint64 rate);

    QString m_directory;
    QHash<QString, qint64> m_rates;
    Journal m_journal;
};

} // namespace vz
