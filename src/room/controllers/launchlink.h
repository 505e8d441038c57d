#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vz {

class ConnectionParameters;

// A launch link: the app's URL scheme, "?", then a form-encoded query with the room's keys
// ("serverHost", "appName", "lang", "externalSystemKey", "instKey", "eventKey",
// "displayName", "token"); other keys are ignored.
//
// Every value is decoded exactly once, here: the display name handed to the parameters is
// escaped so that their own decoding gives back the text as the link carried it.
class LaunchLink {
public:
    using Pairs = std::vector<std::pair<QString, QString>>;

    // The query: the link without its first scheme length + 1 characters (the scheme and the
    // "?"), whatever they are, with its first "&&" made "&".
    static QString queryOf(const QString &link, const QString &urlScheme);

    // The names and values of a form-encoded query, in order ("+" is a blank, percent escapes
    // are UTF-8). Nothing when the query is not a list of name=value pairs: an empty pair, or
    // a pair without "=".
    static std::optional<Pairs> decodeQuery(const QString &query);

    // The parameters a link carries; an absent key gives no value. Nothing when the query
    // cannot be decoded.
    static std::shared_ptr<ConnectionParameters> parse(const QString &link,
                                                       const QString &urlScheme);

    // The check every join passes before anything changes: the six required keys are present
    // and not empty, the host is a host name or an IP address, and the application and the
    // three room keys are each one path segment of the connect address.
    static bool isUsable(const ConnectionParameters &parameters);

    // A DNS host name, a dotted IPv4 address, or an IPv6 address in brackets.
    static bool isHost(const QString &host);
    // Not empty, not "." or "..", and only the characters a path segment takes unescaped
    // (letters, digits and -._~!$&'()*+,;=:@).
    static bool isPathSegment(const QString &segment);
};

} // namespace vz
