#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace vz::test {

// Runs build/bin/roomsim, the local room server, for one test: on a loopback
// address of the test's own (127.0.0.N, a distinct N per test, so the fixed
// ports 1935, 80 and 8080 never collide between tests that run at once),
// with a journal in a temporary directory, bounded by --duration, and
// stopped when the fixture goes.
//
//   RoomsimFixture roomsim(QStringLiteral("127.0.0.101"));
//   roomsim.setRooms(QJsonObject{...});       // optional: the demo room otherwise
//   ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
//   ... connect to roomsim.host() with roomsim.launchValues() ...
//   ASSERT_TRUE(roomsim.waitForJournal([](const auto &j) { return ...; }));
//
// The end-to-end tests of roomsim itself use 127.0.0.100 to 127.0.0.129.
class RoomsimFixture {
public:
    using Entries = QList<QJsonObject>;

    explicit RoomsimFixture(const QString &host);
    ~RoomsimFixture();
    RoomsimFixture(const RoomsimFixture &) = delete;
    RoomsimFixture &operator=(const RoomsimFixture &) = delete;

    // --- before start() -------------------------------------------------------

    // The room file's content ({"rooms": [...]}), written to the temporary directory.
    void setRooms(const QJsonObject &roomFile);
    void setRoomFile(const QString &path) { m_roomFile = path; }
    // 0 lets roomsim pick a free port (read back after start()).
    void setPorts(quint16 rtmp, quint16 rtmpt, quint16 http);
    // The bound on roomsim's run; 120 s unless set.
    void setDurationSeconds(int seconds) { m_durationSeconds = seconds; }
    // More of roomsim's options (for example --media-dir DIR).
    void addArguments(const QStringList &arguments) { m_extraArguments << arguments; }

    // --- running ------------------------------------------------------------

    // Starts roomsim and waits (at most timeoutMs) for the lines it prints at
    // start. False when it did not come up: why() says what happened.
    bool start(int timeoutMs = 10000);
    // SIGTERM, then SIGKILL after a bounded wait. Returns roomsim's exit code,
    // or -1 when it had to be killed or was not running.
    int stop();
    bool isRunning() const;
    QString why() const { return m_why; }
    // Writes one control line to roomsim's standard input (see tools/roomsim/README.md).
    void sendControl(const QString &line);
    // What roomsim wrote to stderr so far.
    QString log() const;

    // --- what it printed ------------------------------------------------------

    const QString &host() const { return m_host; }
    quint16 rtmpPort() const { return m_rtmp; }
    quint16 rtmptPort() const { return m_rtmpt; }
    quint16 httpPort() const { return m_http; }
    // "http://HOST:PORT/OstrelService.svc/".
    const QString &joinServiceBase() const { return m_joinBase; }
    // One each a room, in room order.
    const QStringList &launchLinks() const { return m_launchLinks; }
    const QStringList &links() const { return m_links; }
    // The query values of a room's launch link by key ("serverHost",
    // "appName", "lang", "externalSystemKey", "instKey", "eventKey",
    // "displayName", "token"), decoded.
    QMap<QString, QString> launchValues(int room = 0) const;
    // "appName/externalSystemKey/instKey/eventKey" of a room.
    QString roomPath(int room = 0) const;

    // --- the journal ----------------------------------------------------------

    QString journalPath() const;
    // Every line written so far (a line still being written is left out).
    Entries journal() const;
    // The lines of one kind, optionally of one client (its number).
    Entries journal(const QString &kind, int client = -1) const;
    // Spins the event loop until `done` holds for the journal (bounded).
    bool waitForJournal(const std::function<bool(const Entries &)> &done,
                        int timeoutMs = 5000) const;

    // Spins the event loop until `done` holds (bounded); true when it did.
    static bool waitFor(const std::function<bool()> &done, int timeoutMs = 5000);
    // build/bin/roomsim of this build tree.
    static QString program();

private:
    void readOutput();

    QString m_host;
    quint16 m_rtmp = 1935;
    quint16 m_rtmpt = 80;
    quint16 m_http = 8080;
    int m_durationSeconds = 120;
    QString m_roomFile;
    QStringList m_extraArguments;
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    QByteArray m_stdout;
    QString m_why;
    QString m_joinBase;
    QStringList m_launchLinks;
    QStringList m_links;
};

} // namespace vz::test
