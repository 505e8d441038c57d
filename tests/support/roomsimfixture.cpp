#include "roomsimfixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>

namespace vz::test {

RoomsimFixture::RoomsimFixture(const QString &host) : m_host(host) {}

RoomsimFixture::~RoomsimFixture()
{
    stop();
}

QString RoomsimFixture::program()
{
    return QStringLiteral(VZ_BINARY_DIR "/bin/roomsim");
}

void RoomsimFixture::setRooms(const QJsonObject &roomFile)
{
    m_roomFile = m_dir.filePath(QStringLiteral("rooms.json"));
    QFile file(m_roomFile);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QJsonDocument(roomFile).toJson());
}

void RoomsimFixture::setPorts(quint16 rtmp, quint16 rtmpt, quint16 http)
{
    m_rtmp = rtmp;
    m_rtmpt = rtmpt;
    m_http = http;
}

QString RoomsimFixture::journalPath() const
{
    return m_dir.filePath(QStringLiteral("journal.jsonl"));
}

QString RoomsimFixture::log() const
{
    QFile file(m_dir.filePath(QStringLiteral("stderr.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void RoomsimFixture::sendControl(const QString &line)
{
    if (!isRunning())
        return;
    m_process->write((line + QLatin1Char('\n')).toUtf8());
    m_process->waitForBytesWritten(1000);
}

bool RoomsimFixture::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

bool RoomsimFixture::start(int timeoutMs)
{
    m_why.clear();
    if (!m_dir.isValid()) {
        m_why = QStringLiteral("no temporary directory");
        return false;
    }
    if (!QFile::exists(program())) {
        m_why = program() + QStringLiteral(" is missing: build the roomsim target");
        return false;
    }
    QStringList args{QStringLiteral("--host"),       m_host,
                     QStringLiteral("--rtmp-port"),  QString::number(m_rtmp),
                     QStringLiteral("--rtmpt-port"), QString::number(m_rtmpt),
                     QStringLiteral("--http-port"),  QString::number(m_http),
                     QStringLiteral("--journal"),    journalPath(),
                     QStringLiteral("--duration"),   QString::number(m_durationSeconds)};
    if (!m_roomFile.isEmpty())
        args << QStringLiteral("--room") << m_roomFile;
    args << m_extraArguments;

    m_process = std::make_unique<QProcess>();
    m_process->setStandardErrorFile(m_dir.filePath(QStringLiteral("stderr.log")));
    m_process->start(program(), args);
    if (!m_process->waitForStarted(5000)) {
        m_why = QStringLiteral("roomsim did not start: ") + m_process->errorString();
        return false;
    }
    // The lines end with "Ready: ..."; each is flushed as it is printed.
    QDeadlineTimer deadline(timeoutMs);
    while (!m_stdout.contains("\nReady: ") && !m_stdout.startsWith("Ready: ")) {
        if (m_process->state() == QProcess::NotRunning || deadline.hasExpired()) {
            m_process->waitForFinished(1000);
            m_why = QStringLiteral("roomsim did not come up (exit %1): %2%3")
                        .arg(m_process->exitCode())
                        .arg(QString::fromUtf8(m_stdout), log());
            stop();
            return false;
        }
        m_process->waitForReadyRead(
            int(qMax<qint64>(10, qMin<qint64>(100, deadline.remainingTime()))));
        m_stdout += m_process->readAllStandardOutput();
    }
    // The "Ready:" line may still be arriving.
    while (!m_stdout.endsWith('\n') && !deadline.hasExpired()) {
        m_process->waitForReadyRead(50);
        m_stdout += m_process->readAllStandardOutput();
    }
    readOutput();
    return true;
}

void RoomsimFixture::readOutput()
{
    m_launchLinks.clear();
    m_links.clear();
    static const QRegularExpression ready(
        QStringLiteral(R"(^Ready: rtmp=\S+:(\d+) rtmpt=\S+:(\d+) http=\S+:(\d+)$)"));
    for (const QByteArray &raw : m_stdout.split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (line.startsWith(QLatin1String("Launch link: ")))
            m_launchLinks << line.mid(13);
        else if (line.startsWith(QLatin1String("Link: ")))
            m_links << line.mid(6);
        else if (line.startsWith(QLatin1String("Join service: ")))
            m_joinBase = line.mid(14);
        const QRegularExpressionMatch m = ready.match(line);
        if (m.hasMatch()) {
            m_rtmp = quint16(m.captured(1).toUInt());
            m_rtmpt = quint16(m.captured(2).toUInt());
            m_http = quint16(m.captured(3).toUInt());
        }
    }
}

int RoomsimFixture::stop()
{
    if (!isRunning())
        return -1;
    m_process->terminate();
    if (m_process->waitForFinished(5000))
        return m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : -1;
    m_process->kill();
    m_process->waitForFinished(2000);
    return -1;
}

QMap<QString, QString> RoomsimFixture::launchValues(int room) const
{
    QMap<QString, QString> out;
    if (room < 0 || room >= m_launchLinks.size())
        return out;
    const QString link = m_launchLinks.at(room);
    const QUrlQuery query(link.mid(link.indexOf(QLatin1Char('?')) + 1));
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded))
        out.insert(key, value);
    return out;
}

QString RoomsimFixture::roomPath(int room) const
{
    const QMap<QString, QString> v = launchValues(room);
    return QStringList{v.value(QStringLiteral("appName")),
                       v.value(QStringLiteral("externalSystemKey")),
                       v.value(QStringLiteral("instKey")), v.value(QStringLiteral("eventKey"))}
        .join(QLatin1Char('/'));
}

RoomsimFixture::Entries RoomsimFixture::journal() const
{
    Entries out;
    QFile file(journalPath());
    if (!file.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QJsonDocument doc = QJsonDocument::fromJson(line);
        if (doc.isObject())
            out << doc.object();
    }
    return out;
}

RoomsimFixture::Entries RoomsimFixture::journal(const QString &kind, int client) const
{
    Entries out;
    for (const QJsonObject &entry : journal()) {
        if (entry.value(QLatin1String("kind")).toString() == kind &&
            (client < 0 || entry.value(QLatin1String("client")).toInt() == client))
            out << entry;
    }
    return out;
}

bool RoomsimFixture::waitForJournal(const std::function<bool(const Entries &)> &done,
                                    int timeoutMs) const
{
    return waitFor([&] { return done(journal()); }, timeoutMs);
}

bool RoomsimFixture::waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        // Real time, whatever scheduler the test installed: roomsim is
        // another process. The pause keeps the loop from spinning on the file.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

} // namespace vz::test
