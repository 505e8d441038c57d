// The growing download buffer and the demuxer over it: a read waits for its bytes and ends when
// the buffer closes or fails, the end of a complete file reads as the end, the temporary file
// goes with the buffer, and bytes that are no media file are not opened.
#include "platform/media/growingbuffer.h"
#include "platform/media/progressivedemuxer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using vz::media::GrowingBuffer;
using vz::media::ProgressiveDemuxer;

// Runs a read of 4 bytes at `offset` on a thread of its own; `done` tells when it returned.
struct PendingRead {
    PendingRead(GrowingBuffer &buffer, qint64 offset)
        : thread([&buffer, offset, this] {
              result = buffer.readAt(offset, data, sizeof data);
              done = true;
          })
    {}
    ~PendingRead() { thread.join(); }
    bool finishes()
    {
        for (int i = 0; i < 200 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return done;
    }
    char data[4] = {};
    std::atomic<qint64> result{-2};
    std::atomic<bool> done{false};
    std::thread thread;
};

TEST(GrowingBuffer, AReadWaitsForItsBytesAndEndsOnCloseOrFailure)
{
    QTemporaryDir dir;
    {
        GrowingBuffer buffer(dir.path());
        ASSERT_TRUE(buffer.isOpen());
        buffer.append("abcd");
        PendingRead later(buffer, 6);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(later.done) << "bytes 6.. have not arrived";
        buffer.append("efghij");
        ASSERT_TRUE(later.finishes());
        EXPECT_EQ(later.result, 4);
        EXPECT_EQ(QByteArray(later.data, 4), "ghij");
        EXPECT_EQ(buffer.loaded(), 10);

        PendingRead beyond(buffer, 20);
        buffer.close();
        ASSERT_TRUE(beyond.finishes()) << "closing wakes the waiting read";
        EXPECT_EQ(beyond.result, -1);
    }
    {
        GrowingBuffer buffer(dir.path());
        PendingRead waiting(buffer, 0);
        buffer.fail();
        ASSERT_TRUE(waiting.finishes());
        EXPECT_EQ(waiting.result, -1);
    }
    {
        GrowingBuffer buffer(dir.path());
        buffer.append("xyz");
        buffer.complete();
        EXPECT_EQ(buffer.total(), 3);
        char c[8];
        EXPECT_EQ(buffer.readAt(3, c, 8), 0) << "the end of a complete file";
        EXPECT_EQ(buffer.readAt(1, c, 8), 2);
        EXPECT_EQ(buffer.waitForSize(), 3);
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << "no buffer file is left";
}

TEST(ProgressiveDemuxer, BytesThatAreNoMediaFileAreNotOpened)
{
    QTemporaryDir dir;
    const QByteArray cases[] = {QByteArray(), QByteArray("<html>not found</html>"),
                                QByteArray("FLV\x01\x05\x00\x00\x00\x09", 9),
                                QByteArray(5000, '\x00')};
    for (const QByteArray &bytes : cases) {
        GrowingBuffer buffer(dir.path());
        buffer.append(bytes);
        buffer.complete();
        ProgressiveDemuxer demuxer(buffer);
        EXPECT_FALSE(demuxer.open()) << bytes.left(16).toHex().toStdString();
        EXPECT_FALSE(demuxer.next());
    }
}

TEST(ProgressiveDemuxer, AClosedBufferEndsAnOpenThatWaitsForBytes)
{
    QTemporaryDir dir;
    GrowingBuffer buffer(dir.path());
    buffer.append(QByteArray("FLV\x01\x05\x00\x00\x00\x09\x00\x00\x00\x00", 13));
    std::atomic<bool> done{false};
    std::thread reader([&] {
        ProgressiveDemuxer demuxer(buffer);
        demuxer.open();
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(done) << "the header promises more: the open waits";
    buffer.close();
    reader.join();
    EXPECT_TRUE(done);
}

} // namespace
