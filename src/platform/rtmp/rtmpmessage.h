#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace vz::rtmp {

// One complete RTMP message, as it leaves the dechunker or enters the chunker.
struct RtmpMessage {
    // Message type ids of the protocol.
    enum Type : quint8 {
        SetChunkSize = 1,
        Abort = 2,
        Acknowledgement = 3,
        UserControl = 4,
        WindowAckSize = 5,
        SetPeerBandwidth = 6,
        Audio = 8,
        Video = 9,
        DataAmf3 = 15,
        SharedObjectAmf3 = 16,
        CommandAmf3 = 17,
        DataAmf0 = 18,
        SharedObjectAmf0 = 19,
        CommandAmf0 = 20,
        Aggregate = 22,
    };

    quint32 chunkStreamId = 3;
    quint32 timestamp = 0; // milliseconds, wraps at 2^32
    quint8 type = 0;
    quint32 streamId = 0; // message stream; 0 is the connection's own
    QByteArray payload;
};

// Chunk stream ids this module uses when sending.
namespace chunkstream {
inline constexpr quint32 Control = 2; // protocol control and user control messages
inline constexpr quint32 Command = 3; // commands on message stream 0
inline constexpr quint32 Stream = 4;  // commands and data on other message streams
} // namespace chunkstream

// User control event types.
namespace usercontrol {
inline constexpr quint16 StreamBegin = 0;
inline constexpr quint16 StreamEof = 1;
inline constexpr quint16 StreamDry = 2;
inline constexpr quint16 SetBufferLength = 3;
inline constexpr quint16 StreamIsRecorded = 4;
inline constexpr quint16 PingRequest = 6;
inline constexpr quint16 PingResponse = 7;
} // namespace usercontrol

} // namespace vz::rtmp
