// The program itself, started twice as a user starts it: the first start opens its window
// (offscreen here), a second one without any display hands its link over and ends.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace {

const QString kProgram = QStringLiteral(VZ_BINARY_DIR "/bin/vantrelzym");

QString userName()
{
    const struct passwd *pw = ::getpwuid(::getuid());
    return pw && pw->pw_name ? QString::fromLocal8Bit(pw->pw_name) : QString::number(::getuid());
}

// A user's session without a runtime directory, its files in `home`.
QProcessEnvironment session(const QTemporaryDir &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("TMPDIR"), home.path());
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    return env;
}

void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

TEST(Program, ASecondStartWithoutADisplayHandsItsLinkToTheFirst)
{
    ASSERT_TRUE(QFile::exists(kProgram)) << kProgram.toStdString();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QStringList options{QStringLiteral("--services-url"),
                              QStringLiteral("http://127.0.23.2:8080/OstrelService.svc/")};

    QProcess first;
    QProcessEnvironment firstEnv = session(home);
    firstEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    first.setProcessEnvironment(firstEnv);
    first.start(kProgram, options);
    ASSERT_TRUE(first.waitForStarted(10000));
    const QString socket = QDir(home.filePath(QStringLiteral("runtime-") + userName()))
                               .filePath(QStringLiteral("vantrelzym.sock"));
    QDeadlineTimer deadline(20000);
    while (!QFile::exists(socket) && !deadline.hasExpired() && first.state() == QProcess::Running)
        QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(socket)) << first.readAllStandardError().toStdString();

    QProcess second;
    second.setProcessEnvironment(session(home));
    second.start(kProgram,
                 options + QStringList{QStringLiteral("vantrelzym://?eventKey=ev1&token=t")});
    ASSERT_TRUE(second.waitForFinished(15000));
    const QByteArray secondErr = second.readAllStandardError();
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit) << secondErr.toStdString();
    EXPECT_EQ(second.exitCode(), 0) << secondErr.toStdString();
    EXPECT_FALSE(secondErr.contains("XDG_RUNTIME_DIR")) << secondErr.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running) << "the first start keeps running";

    stop(first);
    const QByteArray firstErr = first.readAllStandardError();
    EXPECT_FALSE(firstErr.contains("XDG_RUNTIME_DIR")) << firstErr.toStdString();
}

} // namespace
