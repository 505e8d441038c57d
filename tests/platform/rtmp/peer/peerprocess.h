#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSize>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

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

    // nginx (`program`) configured by DIR/nginx.conf, its prefix and error log in DIR; ready
    // once host:port accepts a connection (bounded). Empty when started; otherwise why not.
    QString startNginx(const QString &program, const QString &dir, const QString &host,
                       quint16 port)
    {
        if (!start(program, {QStringLiteral("-p"), dir, QStringLiteral("-c"),
                             dir + QStringLiteral("/nginx.conf"), QStringLiteral("-e"),
                             dir + QStringLiteral("/error.log")}))
            return QStringLiteral("nginx did not start");
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000) {
            QTcpSocket probe;
            probe.connectToHost(host, port);
            if (probe.waitForConnected(200)) {
                probe.abort();
                return QString();
            }
            if (!isRunning())
                return QStringLiteral("nginx exited: ") + QString::fromLocal8Bit(output());
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return QStringLiteral("nginx did not listen");
    }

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
        return m_process.startNginx(nginx, d, host, port);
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

// A codec pair ffmpeg encodes live from a test picture (and a 440 Hz sine) and publishes.
struct LiveCodec {
    const char *name;
    QStringList encode; // ffmpeg's arguments between the inputs and the output
    int videoCodec;     // the FLV codec id
    int soundFormat;    // the FLV sound format; -1: no sound
    bool codecHeaders;  // AVC / AAC: a sequence header comes first
    QSize size;
    int rate;
};

inline std::vector<LiveCodec> liveCodecs()
{
    const QStringList flv1{"-c:v", "flv", "-g", "25"};
    return {
        {"H264Aac",
         {"-c:v", "libx264", "-preset", "ultrafast", "-tune", "zerolatency", "-pix_fmt", "yuv420p",
          "-g", "25", "-c:a", "aac", "-ar", "44100"},
         7,
         10,
         true,
         {192, 144},
         25},
        {"Speex16k",
         flv1 + QStringList{"-c:a", "libspeex", "-ar", "16000", "-ac", "1"},
         2,
         11,
         false,
         {192, 144},
         25},
        // A keyframe interval of at most the frame rate, else a late player
        // waits long for its first picture.
        {"ScreenVideo2", {"-c:v", "flashsv2", "-g", "10", "-an"}, 6, -1, false, {800, 600}, 10},
        {"Flv1Nellymoser",
         flv1 + QStringList{"-c:a", "nellymoser", "-ar", "11025", "-ac", "1"},
         2,
         6,
         false,
         {192, 144},
         25},
    };
}

// ffmpeg's arguments publishing 20 s of `codec` in real time to `url`.
inline QStringList liveCodecArgs(const LiveCodec &codec, const QString &url)
{
    QStringList args{"-v",
                     "error",
                     "-re",
                     "-f",
                     "lavfi",
                     "-i",
                     QStringLiteral("testsrc=size=%1x%2:rate=%3")
                         .arg(codec.size.width())
                         .arg(codec.size.height())
                         .arg(codec.rate)};
    if (codec.soundFormat >= 0)
        args << "-f"
             << "lavfi"
             << "-i"
             << "sine=frequency=440:sample_rate=44100";
    return args << "-t"
                << "20" << codec.encode << "-f"
                << "flv" << url;
}

} // namespace vz::rtmp::test
