#pragma once

#include <QString>

#include <optional>

namespace vz::rtmp {

// A connect address: "rtmp://host[:port]/app..." or "rtmpt://...".
//
// The scheme is case-insensitive; the port defaults to 1935 (rtmp) or 80
// (rtmpt); everything after the first "/" behind the host is the application
// ("app/ext/inst/event"), kept as written. User info, an empty host, a bad
// port and characters that have no place in a host name are refused.
struct RtmpUrl {
    enum class Scheme { Rtmp, Rtmpt };

    Scheme scheme = Scheme::Rtmp;
    QString host; // without brackets for an IPv6 literal
    quint16 port = 0;
    QString app;
    QString tcUrl; // the address as sent in the connect command (lower-case scheme)

    static constexpr quint16 kDefaultRtmpPort = 1935;
    static constexpr quint16 kDefaultRtmptPort = 80;

    static std::optional<RtmpUrl> parse(const QString &url, QString *error = nullptr);
};

} // namespace vz::rtmp
