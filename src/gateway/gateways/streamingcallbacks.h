#pragma once

#include "platform/amf/amfvalue.h"

#include <QJsonValue>

namespace vz {

// The stream callbacks as the main gateway hands them on: each value is the
// parsed JSON of the server's argument (Undefined when the argument was
// missing or not valid JSON), or a plain value where noted.
class StreamingCallbacks {
public:
    virtual ~StreamingCallbacks() = default;

    // "streamPublishDenied": the parsed object.
    virtual void notifyStreamPublishDenied(const QJsonValue &stream) = 0;
    // Element 0 of the parsed array.
    virtual void notifyNewStreamInRoom(const QJsonValue &stream) = 0;
    // The whole parsed array ("[]" when the argument was omitted).
    virtual void notifyNewStreamListInRoom(const QJsonValue &streams) = 0;
    // Element 0 of the parsed array.
    virtual void notifyStreamRemovedFromRoom(const QJsonValue &stream) = 0;
    // The whole parsed array ("[]" when the argument was omitted).
    virtual void notifyStreamListRemovedFromRoom(const QJsonValue &streams) = 0;
    // The parsed objects.
    virtual void streamVideoMuted(const QJsonValue &stream) = 0;
    virtual void streamVideoUnmuted(const QJsonValue &stream) = 0;
    // Element 0 of the parsed arrays.
    virtual void streamAudioMuted(const QJsonValue &stream) = 0;
    virtual void streamAudioUnmuted(const QJsonValue &stream) = 0;
    // The parsed values.
    virtual void stopDesktopSharing(const QJsonValue &value) = 0;
    virtual void closeDesktopSharing(const QJsonValue &value) = 0;
    // The plain value as it came.
    virtual void prepareDesktopSharing(const amf::Value &value) = 0;
    virtual void notifyCorruptedStream() = 0;
    // The server's request for the own stream description; the plain value as
    // it came. The returned value is the answer to the server.
    virtual amf::Value getUserStreamInfo(const amf::Value &value) = 0;
};

} // namespace vz
