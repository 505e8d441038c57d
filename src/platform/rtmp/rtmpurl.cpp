#include "rtmpurl.h"

namespace vz::rtmp {

namespace {
bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

bool isHostChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' ||
           u == '.' || u == '_';
}
} // namespace

std::optional<RtmpUrl> RtmpUrl::parse(const QString &url, QString *error)
{
    RtmpUrl out;
    const qsizetype sep = url.indexOf(QStringLiteral("://"));
    if (sep <= 0) {
        fail(error, QStringLiteral("no scheme"));
        return std::nullopt;
    }
    const QString scheme = url.left(sep).toLower();
    if (scheme == QLatin1String("rtmp")) {
        out.scheme = Scheme::Rtmp;
        out.port = kDefaultRtmpPort;
    } else if (scheme == QLatin1String("rtmpt")) {
        out.scheme = Scheme::Rtmpt;
        out.port = kDefaultRtmptPort;
    } else {
        fail(error, QStringLiteral("unsupported scheme"));
        return std::nullopt;
    }

    const qsizetype authStart = sep + 3;
    qsizetype slash = url.indexOf(QLatin1Char('/'), authStart);
    if (slash < 0)
        slash = url.size();
    const QString authority = url.mid(authStart, slash - authStart);
    out.app = slash < url.size() ? url.mid(slash + 1) : QString();

    QString hostPart = authority;
    QString portPart;
    bool hasPort = false;
    if (authority.startsWith(QLatin1Char('['))) {
        const qsizetype close = authority.indexOf(QLatin1Char(']'));
        if (close < 0) {
            fail(error, QStringLiteral("unterminated IPv6 address"));
            return std::nullopt;
        }
        hostPart = authority.mid(1, close - 1);
        const QString rest = authority.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':'))) {
                fail(error, QStringLiteral("junk after the IPv6 address"));
                return std::nullopt;
            }
            hasPort = true;
            portPart = rest.mid(1);
        }
        for (QChar c : hostPart) {
            const char16_t u = c.unicode();
            const bool hex =
                (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
            if (!hex && u != ':' && u != '.') {
                fail(error, QStringLiteral("bad IPv6 address"));
                return std::nullopt;
            }
        }
    } else {
        const qsizetype colon = authority.lastIndexOf(QLatin1Char(':'));
        if (colon >= 0) {
            hostPart = authority.left(colon);
            portPart = authority.mid(colon + 1);
            hasPort = true;
        }
        for (QChar c : hostPart) {
            if (!isHostChar(c)) {
                fail(error, QStringLiteral("bad character in the host"));
                return std::nullopt;
            }
        }
    }
    if (hostPart.isEmpty()) {
        fail(error, QStringLiteral("no host"));
        return std::nullopt;
    }
    if (hasPort) {
        bool ok = false;
        const uint port = portPart.toUInt(&ok, 10);
        bool digitsOnly = !portPart.isEmpty() && portPart.size() <= 5;
        for (QChar c : portPart)
            digitsOnly = digitsOnly && c.isDigit() && c.unicode() < 128;
        if (!ok || !digitsOnly || port == 0 || port > 65535) {
            fail(error, QStringLiteral("bad port"));
            return std::nullopt;
        }
        out.port = quint16(port);
    }
    out.host = hostPart;
    out.tcUrl = scheme + QStringLiteral("://") + authority + QLatin1Char('/') + out.app;
    if (error)
        error->clear();
    return out;
}

} // namespace vz::rtmp
