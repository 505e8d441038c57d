#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QTcpSocket;

namespace vz {

// Document pages on the join service's HTTP port: PAGE_COUNT numbered PNG pages, made once at
// start, each a white page with a coloured band and its number drawn large.
//
//   GET /pages/<n>.png?session=<session key>&token=<security token>
//
// The session key and token must be the pair one connected client was given (the room's
// library carries them as "{session.key}" and "{user.token}", which the client fills in); any
// other pair, or none, gets 403. A page beyond the count, or another name, gets 404. Every
// request is journalled as {"kind":"http","target":<path with its query>,"status":...}.
class PageService : public QObject {
    Q_OBJECT
public:
    static constexpr const char *PAGES_PATH = "/pages/";
    static constexpr int PAGE_COUNT = 12;
    static constexpr int PAGE_WIDTH = 960;
    static constexpr int PAGE_HEIGHT = 720;

    using Journal = std::function<void(const QJsonObject &)>;
    // Whether a session key and token belong together to a connected client.
    using Credentials = std::function<bool(const QString &sessionKey, const QString &token)>;

    explicit PageService(QObject *parent = nullptr);
    ~PageService() override;

    void setJournal(Journal journal) { m_journal = std::move(journal); }
    void setCredentials(Credentials check) { m_credentials = std::move(check); }

    // Takes the request when its target is under PAGES_PATH: answers it on `socket` and returns
    // true. `head` is the request head without its final blank line.
    bool serve(QTcpSocket *socket, const QByteArray &head);

    // Page `number` (1 to PAGE_COUNT) as PNG; empty for any other number.
    static QByteArray pagePng(int number);
    // The colour of page `number`'s band (tests look for it on screen).
    static unsigned bandColour(int number);
    // The band's height in pixels, from the page's top.
    static constexpr int BAND_HEIGHT = 96;

private:
    void answer(QTcpSocket *socket, int status, const QByteArray &target,
                const QByteArray &body = {});

    QList<QByteArray> m_pages;
    Journal m_journal;
    Credentials m_credentials;
};

} // namespace vz
