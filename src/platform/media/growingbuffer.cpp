/*
 * Shares one temporary file between a thread that appends and a thread that reads, through two
 * separate file handles. The mutex guards the counters and end flags, not the file contents. Each
 * change of state is made under the lock and then announced, which wakes readers blocked in readAt
 * or waitForSize to test their condition again.
 */
#include "growingbuffer.h"

#include <QDir>
#include <QStandardPaths>

namespace vz::media {

GrowingBuffer::GrowingBuffer(const QString &directory)
{
    QString dir = directory;
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QDir().mkpath(dir);
    m_writer.setFileTemplate(dir + QStringLiteral("/shared-video-XXXXXX.part"));
    m_ok = m_writer.open();
    if (m_ok) {
        m_reader.setFileName(m_writer.fileName());
        m_ok = m_reader.open(QIODevice::ReadOnly);
    }
}

GrowingBuffer::~GrowingBuffer()
{
    // This wakes waiting readers but does not wait for them to leave, so a reading thread must
    // have ended before the buffer is destroyed.
    close();
    m_reader.close();
    m_writer.close();
    m_writer.remove();
}

bool GrowingBuffer::append(const QByteArray &bytes)
{
    if (!m_ok)
        return false;
    // The flush must come before m_loaded grows: the reader uses another handle and would not see
    // bytes still held in the writer's buffer.
    const bool written = m_writer.write(bytes) == bytes.size() && m_writer.flush();
    {
        std::lock_guard lock(m_mutex);
        if (written)
            m_loaded += bytes.size();
        else
            m_failed = true;
    }
    m_changed.notify_all();
    return written;
}

void GrowingBuffer::setTotal(qint64 total)
{
    {
        std::lock_guard lock(m_mutex);
        m_total = total;
    }
    m_changed.notify_all();
}

void GrowingBuffer::complete()
{
    {
        std::lock_guard lock(m_mutex);
        m_complete = true;
        // The real count replaces the announced length.
        m_total = m_loaded;
    }
    m_changed.notify_all();
}

void GrowingBuffer::fail()
{
    {
        std::lock_guard lock(m_mutex);
        m_failed = true;
    }
    m_changed.notify_all();
}

void GrowingBuffer::close()
{
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    m_changed.notify_all();
}

qint64 GrowingBuffer::loaded() const
{
    std::lock_guard lock(m_mutex);
    return m_loaded;
}

qint64 GrowingBuffer::total() const
{
    std::lock_guard lock(m_mutex);
    return m_total;
}

bool GrowingBuffer::isComplete() const
{
    std::lock_guard lock(m_mutex);
    return m_complete;
}

qint64 GrowingBuffer::readAt(qint64 offset, char *data, qint64 size)
{
    if (offset < 0 || size <= 0)
        return -1;
    qint64 available = 0;
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(
            lock, [&] { return m_closed || m_failed || m_complete || m_loaded > offset || !m_ok; });
        // Failure and closing win even when the wanted bytes are already there.
        if (m_closed || m_failed || !m_ok)
            return -1;
        if (offset >= m_loaded)
            return 0; // complete, and nothing beyond
        available = m_loaded - offset;
    }
    // Only this thread reads through m_reader.
    if (!m_reader.seek(offset))
        return -1;
    // Short reads are normal: with 1000 bytes loaded, asking for 4096 at offset 900 returns at
    // most 100.
    return m_reader.read(data, std::min(size, available));
}

qint64 GrowingBuffer::waitForSize()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_closed || m_failed || m_complete || m_total > 0; });
    if (m_closed || m_failed)
        return -1;
    return m_total > 0 ? m_total : m_loaded;
}

} // namespace vz::media
