#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace vz::rtmp {

// The bodies of RTMPT replies, as the client reads them.
class RtmptReply {
public:
    // Longest session id accepted from an /open reply. The id goes into every
    // later request path, so only [A-Za-z0-9_-] is accepted.
    static constexpr qsizetype kMaxSessionIdLength = 64;

    // The reply to /send, /idle and /close: the poll interval byte and RTMP bytes.
    quint8 pollInterval = 0; // the server's polling hint (higher: poll less)
    QByteArray bytes;        // RTMP bytes that follow it

    static std::optional<RtmptReply> parse(QByteArrayView body, QString *error = nullptr);
    // The reply to /open/1: the session id, optionally followed by white space.
    static std::optional<QString> parseSessionId(QByteArrayView body, QString *error = nullptr);
};

} // namespace vz::rtmp
