// The progressive demuxer under libavformat, fed arbitrary bytes that arrive in pieces while it
// reads (the download still growing), then end.
#include "platform/media/growingbuffer.h"
#include "platform/media/progressivedemuxer.h"

#include <QByteArray>
#include <QDir>

#include <cstddef>
#include <cstdint>
#include <thread>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vz::media::GrowingBuffer buffer(QDir::tempPath());
    if (!buffer.isOpen())
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    std::thread writer([&] {
        const qsizetype third = bytes.size() / 3;
        buffer.append(bytes.left(third));
        buffer.append(bytes.mid(third, third));
        buffer.append(bytes.mid(2 * third));
        buffer.complete();
    });
    {
        vz::media::ProgressiveDemuxer demuxer(buffer);
        if (demuxer.open()) {
            int tags = 0;
            while (demuxer.next() && ++tags < 4096) {
            }
            demuxer.seek(demuxer.duration() / 2);
            while (demuxer.next() && ++tags < 8192) {
            }
        }
    }
    writer.join();
    return 0;
}
