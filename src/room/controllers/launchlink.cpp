#include "launchlink.h"

#include "gateway/gateways/connectionparameters.h"

#include <QByteArray>
#include <QHostAddress>

namespace vz {

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A decoded name or value: "+" is a blank and "%XY" the byte XY, the bytes read as UTF-8; a
// "%" that begins no escape stays as it is. Never a null text, so that a key given empty
// reads as given.
QString decodeComponent(QStringView text)
{
    const QByteArray in = text.toUtf8();
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in.at(i);
        if (c == '+') {
            out.append(' ');
            continue;
        }
        if (c == '%' && i + 2 < in.size() && hexDigit(in.at(i + 1)) >= 0 &&
            hexDigit(in.at(i + 2)) >= 0) {
            out.append(char(hexDigit(in.at(i + 1)) * 16 + hexDigit(in.at(i + 2))));
            i += 2;
            continue;
        }
        out.append(c);
    }
    const QString decoded = QString::fromUtf8(out);
    return decoded.isNull() ? QStringLiteral("") : decoded;
}

// The first value of `name`, or none when the link does not carry it.
QString valueOf(const LaunchLink::Pairs &pairs, const QString &name)
{
    for (const auto &[key, value] : pairs) {
        if (key == name)
            return value;
    }
    return QString();
}

bool isGiven(const QString &text)
{
    return !text.isEmpty();
}

bool isLabelChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-';
}

bool isHostName(const QString &host)
{
    if (host.isEmpty() || host.size() > 253)
        return false;
    const QStringList labels = host.split(QLatin1Char('.'));
    for (const QString &label : labels) {
        if (label.isEmpty() || label.size() > 63)
            return false;
        if (label.startsWith(QLatin1Char('-')) || label.endsWith(QLatin1Char('-')))
            return false;
        for (QChar c : label) {
            if (!isLabelChar(c))
                return false;
        }
    }
    // A name of digits and dots only would be read as an (invalid) IPv4 address.
    bool allDigits = true;
    for (QChar c : host)
        allDigits =
            allDigits && (c == QLatin1Char('.') || (c.unicode() >= '0' && c.unicode() <= '9'));
    return !allDigits;
}

bool isIPv4(const QString &host)
{
    const QStringList parts = host.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString &part : parts) {
        if (part.isEmpty() || part.size() > 3)
            return false;
        for (QChar c : part) {
            if (c.unicode() < '0' || c.unicode() > '9')
                return false;
        }
        if (part.toInt() > 255)
            return false;
    }
    return true;
}

bool isBracketedIPv6(const QString &host)
{
    if (host.size() < 4 || !host.startsWith(QLatin1Char('[')) || !host.endsWith(QLatin1Char(']')))
        return false;
    const QString inner = host.mid(1, host.size() - 2);
    for (QChar c : inner) {
        const char16_t u = c.unicode();
        const bool hex = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
        if (!hex && u != ':' && u != '.')
            return false;
    }
    QHostAddress address;
    return address.setAddress(inner) && address.protocol() == QAbstractSocket::IPv6Protocol;
}

} // namespace

QString LaunchLink::queryOf(const QString &link, const QString &urlScheme)
{
    QString query = link.mid(urlScheme.size() + 1);
    const qsizetype doubled = query.indexOf(QStringLiteral("&&"));
    if (doubled >= 0)
        query.replace(doubled, 2, QStringLiteral("&"));
    return query;
}

std::optional<LaunchLink::Pairs> LaunchLink::decodeQuery(const QString &query)
{
    Pairs pairs;
    if (query.isEmpty())
        return pairs;
    for (QStringView pair : QStringView(query).split(QLatin1Char('&'))) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        if (pair.isEmpty() || equals < 0)
            return std::nullopt;
        pairs.emplace_back(decodeComponent(pair.left(equals)),
                           decodeComponent(pair.mid(equals + 1)));
    }
    return pairs;
}

std::shared_ptr<ConnectionParameters> LaunchLink::parse(const QString &link,
                                                        const QString &urlScheme)
{
    const std::optional<Pairs> pairs = decodeQuery(queryOf(link, urlScheme));
    if (!pairs)
        return nullptr;
    // The parameters decode their display name once more; escaping each "%" makes that
    // second pass give back the text as decoded here.
    QString displayName = valueOf(*pairs, QStringLiteral("displayName"));
    if (!displayName.isNull())
        displayName.replace(QLatin1Char('%'), QStringLiteral("%25"));
    return std::make_shared<ConnectionParameters>(
        valueOf(*pairs, QStringLiteral("serverHost")), valueOf(*pairs, QStringLiteral("appName")),
        valueOf(*pairs, QStringLiteral("lang")),
        valueOf(*pairs, QStringLiteral("externalSystemKey")),
        valueOf(*pairs, QStringLiteral("instKey")), valueOf(*pairs, QStringLiteral("eventKey")),
        displayName, valueOf(*pairs, QStringLiteral("token")));
}

bool LaunchLink::isUsable(const ConnectionParameters &parameters)
{
    if (!isGiven(parameters.AppName()) || !isGiven(parameters.Host()) ||
        !isGiven(parameters.ExternalSystem()) || !isGiven(parameters.Institution()) ||
        !isGiven(parameters.Event()) || !isGiven(parameters.Token()))
        return false;
    return isHost(parameters.Host()) && isPathSegment(parameters.AppName()) &&
           isPathSegment(parameters.ExternalSystem()) && isPathSegment(parameters.Institution()) &&
           isPathSegment(parameters.Event());
}

bool LaunchLink::isHost(const QString &host)
{
    return isIPv4(host) || isHostName(host) || isBracketedIPv6(host);
}

bool LaunchLink::isPathSegment(const QString &segment)
{
    if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
        return false;
    static const QString extra = QStringLiteral("-._~!$&'()*+,;=:@");
    for (QChar c : segment) {
        const char16_t u = c.unicode();
        const bool alnum =
            (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
        if (!alnum && !extra.contains(c))
            return false;
    }
    return true;
}

} // namespace vz
