#pragma once

#include "platform/rtmp/commandmessage.h"
#include "platform/rtmp/rtmpmessage.h"

namespace vz::rtmp {

// The receiver of one message stream of a connection (a stream made with
// createStream): its commands (onStatus, ...) and its data, media and user
// control messages (StreamBegin, StreamEOF, ... naming this stream).
class StreamSink {
public:
    virtual ~StreamSink() = default;
    virtual void streamCommand(quint32 streamId, const CommandMessage &command) = 0;
    virtual void streamMessage(quint32 streamId, const RtmpMessage &message) = 0;
};

} // namespace vz::rtmp
