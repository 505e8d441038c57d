#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryFile>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace vz::media {

// A file that grows while it downloads, kept in a temporary file (under the cache location, or
// the given directory) so that a long video never sits in memory. One thread appends; any other
// reads at an offset and waits there until the bytes have arrived, the download is complete,
// failed, or the buffer is closed. The file is deleted with the buffer.
class GrowingBuffer {
public:
    // `directory` empty: the application's cache location.
    explicit GrowingBuffer(const QString &directory = {});
    ~GrowingBuffer();
    GrowingBuffer(const GrowingBuffer &) = delete;
    GrowingBuffer &operator=(const GrowingBuffer &) = delete;

    // False when the temporary file could not be made.
    bool isOpen() const { return m_ok; }
    QString fileName() const { return m_writer.fileName(); }

    // The writer's side.
    bool append(const QByteArray &bytes);
    void setTotal(qint64 total);
    void complete();
    void fail();
    // Wakes every waiting reader; reads end from now on.
    void close();

    qint64 loaded() const;
    // 0 until known.
    qint64 total() const;
    bool isComplete() const;

    // The reader's side: up to `size` bytes at `offset`, waiting until at least one is there.
    // Returns the count read, 0 at the end of a complete file, -1 when failed or closed.
    qint64 readAt(qint64 offset, char *data, qint64 size);
    // The file's size once known (waits for it); -1 when it never will be.
    qint64 waitForSize();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    QTemporaryFile m_writer;
    QFile m_reader;
    bool m_ok = false;
    qint64 m_loaded = 0;
    qint64 m_total = 0;
    bool m_complete = false;
    bool m_failed = false;
    bool m_closed = false;
};

} // namespace vz::media
