#pragma once

#include "platform/amf/amfvalue.h"
#include "platform/amf/limits.h"
#include "platform/rtmp/rtmpmessage.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace vz::rtmp {

// A command message: name, transaction id, command object and arguments.
//
// AMF 0 commands (type 20) are plain AMF 0 values. AMF 3 commands (type 17)
// start with a 0 byte; the name and transaction id are AMF 0 and every further
// value goes behind the AMF 3 switch marker, with fresh reference tables.
// Decoding accepts any mix the AMF 0 reader accepts, with or without the
// leading 0 byte of type 17.
struct CommandMessage {
    QString name;
    double transactionId = 0;
    amf::Value commandObject = amf::Value::null();
    amf::List args;

    // Fails on a malformed body, a name that is not a string, a transaction id
    // that is not a number, or AMF input beyond the limits.
    static std::optional<CommandMessage>
    decode(const RtmpMessage &message, const amf::Limits &limits = {}, QString *error = nullptr);
    // The payload for a message of type CommandAmf3 (amf3) or CommandAmf0.
    QByteArray encode(bool amf3) const;
    // A whole message on the given message stream.
    RtmpMessage toMessage(bool amf3, quint32 streamId = 0) const;
};

} // namespace vz::rtmp
