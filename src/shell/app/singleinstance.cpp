#include "singleinstance.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QtEndian>

#include <cerrno>
#include <memory>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcSingleInstance, "vz.shell.instance")

namespace vz {

namespace {

constexpr int kHeaderBytes = 4;
const char kAck = 'K';

} // namespace

SingleInstance::SingleInstance(const QString &serverName, QObject *parent)
    : QObject(parent), m_serverName(serverName)
{}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultServerName()
{
    // The runtime directory belongs to the user alone (Qt makes it 0700 when it has to).
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) {
#ifdef Q_OS_UNIX
        return QStringLiteral("vantrelzym-%1").arg(::getuid());
#else
        return QStringLiteral("vantrelzym");
#endif
    }
    return QDir(dir).filePath(QStringLiteral("vantrelzym.sock"));
}

QString SingleInstance::prepareRuntimeDirectory()
{
    const QByteArray given = qgetenv("XDG_RUNTIME_DIR");
    if (!given.isEmpty())
        return QString::fromLocal8Bit(given);
#ifdef Q_OS_UNIX
    const uid_t uid = ::getuid();
    const struct passwd *pw = ::getpwuid(uid);
    const QString user = pw && pw->pw_name && *pw->pw_name ? QString::fromLocal8Bit(pw->pw_name)
                                                           : QString::number(uid);
    const QString dir = QDir(QDir::tempPath()).filePath(QStringLiteral("runtime-") + user);
    const QByteArray path = QFile::encodeName(dir);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        qCDebug(lcSingleInstance) << "no runtime directory could be made";
        return QString();
    }
    // Only a real directory of this user's, then closed to everyone else.
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid) {
        qCWarning(lcSingleInstance) << "the runtime directory belongs to someone else";
        return QString();
    }
    if ((st.st_mode & 0777) != 0700 && ::chmod(path.constData(), 0700) != 0)
        return QString();
    qputenv("XDG_RUNTIME_DIR", path);
    return dir;
#else
    return QString();
#endif
}

QByteArray SingleInstance::encode(const QStringList &arguments)
{
    const QByteArray body =
        QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact);
    QByteArray message(kHeaderBytes, '\0');
    qToBigEndian<quint32>(quint32(body.size()), message.data());
    return message + body;
}

bool SingleInstance::decode(const QByteArray &message, QStringList *arguments)
{
    if (message.size() < kHeaderBytes || message.size() > MAX_MESSAGE_BYTES + kHeaderBytes)
        return false;
    const quint32 length = qFromBigEndian<quint32>(message.constData());
    if (qint64(length) != message.size() - kHeaderBytes)
        return false;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(message.mid(kHeaderBytes), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return false;
    QStringList out;
    for (const QJsonValue &value : doc.array()) {
        if (!value.isString())
            return false;
        out << value.toString();
    }
    *arguments = out;
    return true;
}

// --- the second start ---------------------------------------------------------------------

void SingleInstance::handOver(const QStringList &arguments, std::function<void(bool)> done,
                              qint64 timeoutMs)
{
    auto *socket = new QLocalSocket(this);
    // Runs `done` once, then drops the socket.
    auto finish = std::make_shared<std::function<void(bool)>>();
    auto timeout = std::make_shared<TaskId>(0);
    *finish = [socket, done = std::move(done), timeout](bool ok) mutable {
        if (!done)
            return;
        auto callback = std::move(done);
        done = nullptr;
        Timer::cancel(*timeout);
        socket->disconnect();
        socket->abort();
        socket->deleteLater();
        callback(ok);
    };
    const QByteArray message = encode(arguments);
    connect(socket, &QLocalSocket::connected, socket,
            [socket, message] { socket->write(message); });
    connect(socket, &QLocalSocket::readyRead, socket, [socket, finish] {
        if (socket->read(1) == QByteArray(1, kAck))
            (*finish)(true);
    });
    connect(socket, &QLocalSocket::errorOccurred, socket, [finish] { (*finish)(false); });
    connect(socket, &QLocalSocket::disconnected, socket, [finish] { (*finish)(false); });
    *timeout = Timer::callLater(timeoutMs, socket, [finish] {
        qCWarning(lcSingleInstance) << "the running client did not answer in time";
        (*finish)(false);
    });
    socket->connectToServer(m_serverName);
}

bool SingleInstance::handOverAndWait(const QStringList &arguments, qint64 timeoutMs)
{
    QEventLoop loop;
    bool result = false;
    bool finished = false;
    handOver(
        arguments,
        [&](bool ok) {
            result = ok;
            finished = true;
            loop.quit();
        },
        timeoutMs);
    if (!finished)
        loop.exec();
    return result;
}

// --- the running client -------------------------------------------------------------------

bool SingleInstance::listen()
{
    if (m_server)
        return m_server->isListening();
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->setMaxPendingConnections(8);
    if (!m_server->listen(m_serverName)) {
        // A socket left behind by a client that died: nobody answered on it (the caller tried
        // to hand over first), so it is replaced.
        if (m_server->serverError() == QAbstractSocket::AddressInUseError) {
            QLocalServer::removeServer(m_serverName);
            m_server->listen(m_serverName);
        }
    }
    if (!m_server->isListening()) {
        qCWarning(lcSingleInstance)
            << "cannot take the instance socket:" << m_server->errorString();
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return true;
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // A peer that never completes its message is dropped.
        Timer::callLater(DEFAULT_HANDOVER_TIMEOUT_MS, socket, [socket] { socket->abort(); });
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

void SingleInstance::readFrom(QLocalSocket *socket)
{
    QByteArray buffer = socket->property("vzBuffer").toByteArray();
    buffer += socket->readAll();
    if (buffer.size() > MAX_MESSAGE_BYTES + kHeaderBytes) {
        qCWarning(lcSingleInstance) << "dropped an oversized hand-over";
        socket->abort();
        return;
    }
    if (buffer.size() >= kHeaderBytes) {
        const quint32 length = qFromBigEndian<quint32>(buffer.constData());
        if (length > MAX_MESSAGE_BYTES) {
            qCWarning(lcSingleInstance) << "dropped an oversized hand-over";
            socket->abort();
            return;
        }
        if (buffer.size() >= qint64(length) + kHeaderBytes) {
            QStringList arguments;
            const bool ok = decode(buffer.left(kHeaderBytes + qint64(length)), &arguments);
            socket->setProperty("vzBuffer", QByteArray());
            if (!ok) {
                qCWarning(lcSingleInstance) << "dropped a malformed hand-over";
                socket->abort();
                return;
            }
            socket->write(QByteArray(1, kAck));
            socket->flush();
            socket->disconnectFromServer();
            Q_EMIT invoked(arguments);
            return;
        }
    }
    socket->setProperty("vzBuffer", buffer);
}

} // namespace vz
