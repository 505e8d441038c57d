// FLV tag bodies, as a peer's stream hands them over, into the tag readers and the decoders
// of one stream: every body is decoded or dropped cleanly, a picture never exceeds the size
// limit, and the decoders keep their state across the bodies of one input (a sequence header
// followed by pictures, a codec change in the middle).
//
// Input: a list of [kind byte][length, 2 bytes big-endian][body]; an even kind is a video
// tag, an odd one an audio tag.
#include "platform/media/audiodecoder.h"
#include "platform/media/flvtag.h"
#include "platform/media/videodecoder.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

using namespace vz::media;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    VideoDecoder video;
    AudioDecoder audio(44100);
    size_t at = 0;
    quint32 timestamp = 0;
    while (at + 3 <= size) {
        const uint8_t kind = data[at];
        const size_t length = (size_t(data[at + 1]) << 8) | data[at + 2];
        at += 3;
        const size_t take = length < size - at ? length : size - at;
        const QByteArray body(reinterpret_cast<const char *>(data + at), qsizetype(take));
        at += take;
        timestamp += 40;
        if (kind % 2 == 0) {
            (void)readVideoTagHeader(body);
            if (const auto frame = video.decode(body, timestamp)) {
                if (frame->width() > kMaxPictureSide || frame->height() > kMaxPictureSide)
                    std::abort();
            }
        } else {
            (void)readAudioTagHeader(body);
            const QByteArray samples = audio.decode(body);
            if (samples.size() % 2 != 0)
                std::abort();
        }
    }
    return 0;
}
