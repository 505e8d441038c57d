#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace vz::rtmp::test {

// A third-party program run for a test: started, bounded, always stopped.
class PeerProcess {
public:
    PeerProcess() { m_process.setProcessChannelMode(QProcess::MergedChannels); }
    ~PeerProcess() { stop(); }

    static QString find(const QString &program)
    {
        QString path = QStandardPaths::findExecutable(program);
        if (path.isEmpty())
            path = QStandardPaths::findExecutable(program, {QStringLiteral("/usr/sbin")});
        return path;
    }

    bool start(const QString &program, const QStringList &args)
    {
        m_process.start(program, args);
        return m_process.waitForStarted(5000);
    }
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(2000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }
    QByteArray output()
    {
        m_output += m_process.readAll();
        return m_output;
    }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
    QByteArray m_output;
};

// nginx with its RTMP module, on host:port (127.0.0.1 unless given),
// configured in a temporary directory: one live application "live".
class NginxRtmp {
public:
    static constexpr const char *kModule = "/usr/lib/nginx/modules/ngx_rtmp_module.so";

    // Empty when started; otherwise why not.
    QString start(quint16 port, const QString &host = QStringLiteral("127.0.0.1"))
    {
        m_port = port;
        m_host = host;
        const QString nginx = PeerProcess::find(QStringLiteral("nginx"));
        if (nginx.isEmpty())
            return QStringLiteral("nginx not installed");
        if (!QFile::exists(QLatin1String(kModule)))
            return QStringLiteral("RTMP module not installed");
        if (!m_dir.isValid())
            return QStringLiteral("no temporary directory");
        const QString d = m_dir.path();
        QFile conf(d + QStringLiteral("/nginx.conf"));
        if (!conf.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write nginx.conf");
        conf.write(QStringLiteral("load_module %1;\n"
                                  "daemon off;\n"
                                  "master_process off;\n"
                                  "pid %2/nginx.pid;\n"
                                  "error_log %2/error.log info;\n"
                                  "events { worker_connections 64; }\n"
                                  "rtmp {\n"
                                  "  server {\n"
                                  "    listen %4:%3;\n"
                                  "    chunk_size 4096;\n"
                                  "    application live { live on; }\n"
                                  "  }\n"
                                  "}\n")
                       .arg(QLatin1String(kModule), d)
                       .arg(port)
                       .arg(host)
                       .toUtf8());
        conf.close();
        if (!m_process.start(nginx, {QStringLiteral("-p"), d, QStringLiteral("-c"),
                                     d + QStringLiteral("/nginx.conf"), QStringLiteral("-e"),
                                     d + QStringLiteral("/error.log")}))
            return QStringLiteral("nginx did not start");
        // Ready once the port accepts a connection.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000) {
            QTcpSocket probe;
            probe.connectToHost(host, port);
            if (probe.waitForConnected(200)) {
                probe.abort();
                return QString();
            }
            if (!m_process.isRunning())
                return QStringLiteral("nginx exited: ") +
                       QString::fromLocal8Bit(m_process.output());
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return QStringLiteral("nginx did not listen");
    }
    quint16 port() const { return m_port; }
    const QString &host() const { return m_host; }
    QString errorLog() const
    {
        QFile f(m_dir.path() + QStringLiteral("/error.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    void stop() { m_process.stop(); }

private:
    QTemporaryDir m_dir;
    PeerProcess m_process;
    quint16 m_port = 0;
    QString m_host;
};

} // namespace vz::rtmp::test
