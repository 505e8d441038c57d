// One running client per user: a second start hands its arguments to the running one, in
// process over a local socket in a private temporary directory.
#include "../join/qstringprinter.h"
#include "shell/app/singleinstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

using namespace vz;

namespace {

// Both ends of the socket live in this process, so nothing arrives unless the event loop is pumped
// here. The condition is called repeatedly and must have no side effects; it is asked once more at
// the end, so a result from the last round still counts.
bool waitFor(const std::function<bool()> &done, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Each test gets a directory and thus a socket path of its own, removed with the fixture, so
// neither another test nor a real client on the machine can answer.
class SingleInstanceTest : public ::testing::Test {
protected:
    QString name() const { return dir.filePath(QStringLiteral("vantrelzym.sock")); }
    QTemporaryDir dir;
};

// Without a runtime directory from the session the client makes one of the user's own under
// the temporary directory, closed to others, and names it for the rest of the process; a
// directory given by the session is left as it is.
TEST_F(SingleInstanceTest, TheRuntimeDirectoryIsSetUpOnceAsADesktopSessionWould)
{
    // A null value marks a variable that was not set at all, and the restoring lines at the end
    // unset it again instead of leaving it empty.
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    qunsetenv("XDG_RUNTIME_DIR");

    const QString made = SingleInstance::prepareRuntimeDirectory();
    EXPECT_TRUE(made.startsWith(dir.path() + QStringLiteral("/runtime-"))) << made.toStdString();
    EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR"), QFile::encodeName(made));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(made).constData(), &st), 0);
    // The mask drops the file type bits; 0700 leaves access to the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Left open by someone: closed again. Given by the session: kept.
    ::chmod(QFile::encodeName(made).constData(), 0755);
    // The first call has exported its directory. Without unsetting it, the second call would take
    // that value as given by the session and would never reach the step that repairs the mode.
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(SingleInstance::prepareRuntimeDirectory(), made);
    ASSERT_EQ(::stat(QFile::encodeName(made).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // This directory need not exist, since a given path is returned as it stands.
    qputenv("XDG_RUNTIME_DIR", "/run/user/elsewhere");
    EXPECT_EQ(SingleInstance::prepareRuntimeDirectory(), QStringLiteral("/run/user/elsewhere"));

    savedTmp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", savedTmp);
    savedRuntime.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", savedRuntime);
}

TEST_F(SingleInstanceTest, ASecondStartHandsItsLinkToTheRunningClient)
{
    SingleInstance running(name());
    ASSERT_TRUE(running.listen());
    QSignalSpy invoked(&running, &SingleInstance::invoked);

    // The escaped é (%C3%A9) has to arrive still escaped: the link is passed on and not decoded on
    // the way.
    const QStringList arguments{QStringLiteral("vantrelzym://?eventKey=a&token=t%C3%A9")};
    SingleInstance second(name());
    // Three states are needed: no value means no answer yet, which is different from a refusal.
    // The callback writes through a reference, so each result must outlive its hand-over.
    std::optional<bool> result;
    second.handOver(arguments, [&](bool ok) { result = ok; });
    EXPECT_FALSE(result.has_value()) << "the answer comes later, never inside the call";
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    // No further wait is needed. A positive answer means that the running client has already
    // emitted its signal.
    ASSERT_EQ(invoked.count(), 1);
    EXPECT_EQ(invoked.at(0).at(0).toStringList(), arguments);

    // Every later start is heard too, also one without arguments.
    std::optional<bool> again;
    second.handOver({}, [&](bool ok) { again = ok; });
    ASSERT_TRUE(waitFor([&] { return again.has_value(); }));
    EXPECT_TRUE(*again);
    ASSERT_EQ(invoked.count(), 2);
    EXPECT_EQ(invoked.at(1).at(0).toStringList(), QStringList());
}

// A failed hand-over is the normal course of a first start. It must come back as false instead of
// staying unanswered, and must leave the same object able to listen.
TEST_F(SingleInstanceTest, WithoutARunningClientTheHandOverFails)
{
    SingleInstance first(name());
    std::optional<bool> result;
    first.handOver({QStringLiteral("vantrelzym://?x=1")}, [&](bool ok) { result = ok; });
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    // So this start becomes the running client.
    EXPECT_TRUE(first.listen());
}

TEST_F(SingleInstanceTest, ASocketLeftBehindIsReplaced)
{
    // A crashed client leaves its socket file behind, bound but without a listener.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(name());
    // The path has to fit the fixed array with room for a closing zero, which the zeroed struct
    // supplies. A very long temporary path stops the test here, before the copy.
    ASSERT_LT(size_t(path.size()), sizeof(address.sun_path));
    memcpy(address.sun_path, path.constData(), size_t(path.size()));
    // Binding creates the socket file. Since listen() never follows, connections to it are
    // refused, and closing the descriptor does not remove the file.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(name()));

    SingleInstance second(name());
    std::optional<bool> result;
    second.handOver({}, [&](bool ok) { result = ok; });
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    SingleInstance running(name());
    // The file still occupies the path, and binding to an existing path fails, so listening
    // succeeds only if the leftover is removed first.
    EXPECT_TRUE(running.listen());
}

TEST_F(SingleInstanceTest, AMalformedOrOversizedMessageIsDropped)
{
    SingleInstance running(name());
    ASSERT_TRUE(running.listen());
    QSignalSpy invoked(&running, &SingleInstance::invoked);

    // A message is a four-byte big-endian length followed by a JSON array of strings. The first
    // has the right length but is no JSON, the second is an array of numbers, and the third
    // announces 2147483647 bytes and sends two, so it has to be refused on its length without
    // waiting for the rest.
    const QByteArray bad[] = {
        QByteArray::fromHex("00000003") + "{x}",
        QByteArray::fromHex("00000007") + "[1,2,3]",
        QByteArray::fromHex("7fffffff") + "[]",
    };
    for (const QByteArray &message : bad) {
        QLocalSocket peer;
        peer.connectToServer(name());
        ASSERT_TRUE(waitFor([&] { return peer.state() == QLocalSocket::ConnectedState; }));
        peer.write(message);
        // The test never closes its side, so becoming unconnected means that the server hung up.
        ASSERT_TRUE(waitFor([&] { return peer.state() == QLocalSocket::UnconnectedState; }))
            << message.toHex().toStdString();
        // Read after the disconnect, when no more data can follow.
        EXPECT_FALSE(peer.readAll().contains('K'));
    }
    EXPECT_EQ(invoked.count(), 0);
}

// The arguments are compared only in rows where ok is true.
struct CodecRow {
    QByteArray message;
    bool ok;
    QStringList arguments;
};

class Codec : public ::testing::TestWithParam<CodecRow> {};

TEST_P(Codec, Decode)
{
    // The marker checks both outcomes: a success must replace the list and not append to it, and a
    // failure must leave it untouched.
    QStringList arguments{QStringLiteral("unchanged")};
    EXPECT_EQ(SingleInstance::decode(GetParam().message, &arguments), GetParam().ok);
    if (GetParam().ok)
        EXPECT_EQ(arguments, GetParam().arguments);
    else
        EXPECT_EQ(arguments, QStringList{QStringLiteral("unchanged")});
}

// The first row takes a quote and a non-ASCII letter through both directions. The failing rows are
// a header one byte short, a length of 5 with a sixth byte behind it, an object in place of an
// array, and a length of 4 with only three bytes present.
INSTANTIATE_TEST_SUITE_P(
    Messages, Codec,
    ::testing::Values(CodecRow{SingleInstance::encode({QStringLiteral("a"),
                                                       QStringLiteral("é \"x\"")}),
                               true,
                               {QStringLiteral("a"), QStringLiteral("é \"x\"")}},
                      CodecRow{SingleInstance::encode({}), true, {}},
                      CodecRow{QByteArray::fromHex("000000"), false, {}},
                      CodecRow{QByteArray::fromHex("00000005") + "[\"a\"]x", false, {}},
                      CodecRow{QByteArray::fromHex("00000002") + "{}", false, {}},
                      CodecRow{QByteArray::fromHex("00000004") + "[\"a", false, {}}));

} // namespace
