// Chunk stream to messages, through the protocol end the client uses (after a
// plain handshake): every input is parsed or refused cleanly, within the
// limits; feeding it in pieces gives exactly what feeding it whole gives;
// what decodes re-chunks to bytes that decode to the same messages; command
// messages go through the command decoder.
#include "platform/rtmp/chunkdecoder.h"
#include "platform/rtmp/chunkencoder.h"
#include "platform/rtmp/commandmessage.h"
#include "platform/rtmp/rtmpprotocol.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace vz::rtmp;

namespace {

struct Outcome {
    std::vector<RtmpMessage> messages;
    bool failed = false;
};

bool same(const RtmpMessage &a, const RtmpMessage &b)
{
    return a.chunkStreamId == b.chunkStreamId && a.type == b.type && a.streamId == b.streamId &&
           a.timestamp == b.timestamp && a.payload == b.payload;
}

Outcome run(QByteArrayView input, qsizetype step, const RtmpLimits &limits)
{
    Outcome out;
    RtmpProtocol protocol(RtmpProtocol::Role::Client, limits, [](const QByteArray &) {});
    protocol.start();
    QByteArray serverHandshake(1 + 2 * 1536, '\0');
    serverHandshake[0] = char(3);
    protocol.feed(serverHandshake);
    for (qsizetype at = 0; at < input.size() && !protocol.hasError(); at += step) {
        protocol.feed(input.sliced(at, std::min(step, input.size() - at)));
        while (std::optional<RtmpMessage> m = protocol.next()) {
            if (quint32(m->payload.size()) > limits.maxMessageLength)
                std::abort();
            if (m->type == RtmpMessage::CommandAmf0 || m->type == RtmpMessage::CommandAmf3)
                (void)CommandMessage::decode(*m, limits.amf);
            out.messages.push_back(std::move(*m));
        }
    }
    out.failed = protocol.hasError();
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    RtmpLimits limits;
    limits.maxMessageLength = 1 << 16;
    limits.maxPendingBytes = 1 << 18;
    limits.maxChunkStreams = 16;
    const qsizetype step = 1 + data[0] % 64;
    const QByteArrayView input(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);

    const Outcome whole = run(input, input.size() > 0 ? input.size() : 1, limits);
    const Outcome pieces = run(input, step, limits);
    if (whole.failed != pieces.failed || whole.messages.size() != pieces.messages.size())
        std::abort();
    for (size_t i = 0; i < whole.messages.size(); ++i)
        if (!same(whole.messages[i], pieces.messages[i]))
            std::abort();

    // Re-chunk what decoded (protocol control included) and decode it again.
    ChunkEncoder encoder;
    ChunkDecoder decoder;
    QByteArray wire;
    std::vector<const RtmpMessage *> expected;
    for (const RtmpMessage &m : whole.messages) {
        if (m.type == RtmpMessage::SetChunkSize || m.type == RtmpMessage::Abort)
            continue;
        encoder.encode(m, wire);
        expected.push_back(&m);
    }
    decoder.append(wire);
    for (const RtmpMessage *m : expected) {
        std::optional<RtmpMessage> again = decoder.next();
        if (!again || !same(*again, *m))
            std::abort();
    }
    if (decoder.hasError() || decoder.next().has_value())
        std::abort();
    return 0;
}
