#include "testmedia.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace vz::test {

namespace {
bool run(const QString &program, const QStringList &args, QString *why, QByteArray *out = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (why)
            *why = program + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QStringLiteral(": ") +
                   QString::fromLocal8Bit(p.readAllStandardError().right(400));
        return false;
    }
    if (out)
        *out = p.readAllStandardOutput();
    return true;
}

QStringList sources(int seconds, const QString &size)
{
    const QString d = QString::number(seconds);
    return {QStringLiteral("-f"),
            QStringLiteral("lavfi"),
            QStringLiteral("-i"),
            QStringLiteral("testsrc=size=%1:rate=15:duration=%2").arg(size, d),
            QStringLiteral("-f"),
            QStringLiteral("lavfi"),
            QStringLiteral("-i"),
            QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1").arg(d)};
}
} // namespace

bool makeTestMedia(const QString &directory, QString *why)
{
    QDir().mkpath(directory);
    const auto path = [&](const char *name) { return directory + u'/' + QLatin1String(name); };
    const QStringList quiet{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                            QStringLiteral("error"), QStringLiteral("-y")};
    const QStringList h263{QStringLiteral("-c:v"), QStringLiteral("flv"),
                           QStringLiteral("-b:v"), QStringLiteral("300k"),
                           QStringLiteral("-c:a"), QStringLiteral("libmp3lame"),
                           QStringLiteral("-ar"),  QStringLiteral("44100")};
    const QStringList avc{QStringLiteral("-c:v"),     QStringLiteral("libx264"),
                          QStringLiteral("-preset"),  QStringLiteral("ultrafast"),
                          QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                          QStringLiteral("-g"),       QStringLiteral("15"),
                          QStringLiteral("-c:a"),     QStringLiteral("aac")};
    const QString ffmpeg = QStringLiteral("ffmpeg");
    const QString lavfiTone = QStringLiteral("sine=frequency=440:sample_rate=44100:duration=6");
    return run(ffmpeg,
               quiet + sources(6, QStringLiteral("320x240")) + h263 + QStringList{path("flv1.flv")},
               why) &&
           run(ffmpeg,
               quiet + sources(6, QStringLiteral("640x480")) + avc + QStringList{path("avc.flv")},
               why) &&
           run(ffmpeg,
               quiet + sources(6, QStringLiteral("640x480")) + avc +
                   QStringList{QStringLiteral("-movflags"), QStringLiteral("+faststart"),
                               path("first.mp4")},
               why) &&
           run(ffmpeg,
               quiet + sources(6, QStringLiteral("640x480")) + avc + QStringList{path("last.mp4")},
               why) &&
           run(ffmpeg,
               quiet + QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"),
                                   QStringLiteral("-i"), lavfiTone, QStringLiteral("-c:a"),
                                   QStringLiteral("libmp3lame"), path("song.mp3")},
               why) &&
           run(ffmpeg,
               quiet + QStringList{QStringLiteral("-i"), path("song.mp3"), QStringLiteral("-c:a"),
                                   QStringLiteral("copy"), path("song.flv")},
               why) &&
           run(ffmpeg,
               quiet + sources(10, QStringLiteral("320x240")) + h263 +
                   QStringList{path("slow.flv")},
               why);
}

double probeDuration(const QString &file)
{
    QByteArray out;
    if (!run(QStringLiteral("ffprobe"),
             {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
              QStringLiteral("format=duration"), QStringLiteral("-of"),
              QStringLiteral("default=nw=1:nk=1"), file},
             nullptr, &out))
        return -1;
    bool ok = false;
    const double d = out.trimmed().toDouble(&ok);
    return ok ? d : -1;
}

} // namespace vz::test
