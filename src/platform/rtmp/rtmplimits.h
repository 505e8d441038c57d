#pragma once

#include "platform/amf/limits.h"

#include <QtGlobal>

namespace vz::rtmp {

// Caps on what a peer may make us hold. Input beyond them ends the connection
// with a status; nothing is allocated from a length before it passed these.
struct RtmpLimits {
    // Longest message accepted until the connect is answered. Commands are
    // small; media frames of a live stream stay well below this.
    quint32 maxMessageLength = 8u << 20;
    // Longest message once the connect is answered: the wire field's own cap
    // (16 MiB - 1). A long lesson's board status or roster comes as one message;
    // the decoders keep their own caps.
    quint32 maxConnectedMessageLength = 0xFFFFFF;
    // Largest chunk size a peer may announce. A message cannot be longer than
    // 16 MiB - 1, so a bigger chunk size is never needed.
    quint32 maxChunkSize = 1u << 24;
    // Distinct chunk streams one peer may use.
    int maxChunkStreams = 256;
    // Bytes of partly received messages over all chunk streams together.
    qsizetype maxPendingBytes = 64 << 20;
    // Caps of the AMF decoder for command messages.
    amf::Limits amf;
};

} // namespace vz::rtmp
