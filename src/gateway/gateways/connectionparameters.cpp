#include "connectionparameters.h"

#include <QByteArray>

namespace vz {

namespace {

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// The byte of the escape "%XY" at `pos`, or -1 when there is none.
int escapedByte(const QString &text, qsizetype pos)
{
    if (pos + 2 >= text.size())
        return -1;
    if (text.at(pos) != QLatin1Char('%'))
        return -1;
    const int hi = hexValue(text.at(pos + 1));
    const int lo = hexValue(text.at(pos + 2));
    if (hi < 0 || lo < 0)
        return -1;
    return hi * 16 + lo;
}

bool staysEscaped(int byte)
{
    switch (byte) {
    case ';':
    case '/':
    case '?':
    case ':':
    case '@':
    case '&':
    case '=':
    case '+':
    case '$':
    case ',':
    case '#':
        return true;
    default:
        return false;
    }
}

// Length of the UTF-8 sequence a lead byte starts, or 0 for a byte that
// cannot lead one. The second byte's allowed range rules out overlong forms,
// surrogates and code points above U+10FFFF.
int sequenceLength(int lead, int &secondMin, int &secondMax)
{
    secondMin = 0x80;
    secondMax = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead == 0xE0) {
        secondMin = 0xA0;
        return 3;
    }
    if (lead == 0xED) {
        secondMax = 0x9F;
        return 3;
    }
    if (lead >= 0xE1 && lead <= 0xEF)
        return 3;
    if (lead == 0xF0) {
        secondMin = 0x90;
        return 4;
    }
    if (lead == 0xF4) {
        secondMax = 0x8F;
        return 4;
    }
    if (lead >= 0xF1 && lead <= 0xF3)
        return 4;
    return 0;
}

} // namespace

ConnectionParameters::ConnectionParameters(
    const QString &host, const QString &appName, const QString &language,
    const QString &externalSystem, const QString &institution, const QString &event,
    const QString &displayName, const QString &token, const QString &rtmpPort,
    const QString &rtmptPort, const QString &userIdentityKey, const QString &externalUserId,
    const QString &isDesktopSharingSubscriber, const QString &desktopSharingUserClientId)
    : m_host(host), m_appName(appName), m_language(language), m_externalSystem(externalSystem),
      m_institution(institution), m_event(event), m_displayName(decodeDisplayName(displayName)),
      m_token(token), m_rtmpPort(rtmpPort), m_rtmptPort(rtmptPort),
      m_userIdentityKey(userIdentityKey), m_externalUserId(externalUserId),
      m_isDesktopSharingSubscriber(isDesktopSharingSubscriber),
      m_desktopSharingUserClientId(desktopSharingUserClientId)
{}

QString ConnectionParameters::Language() const
{
    return m_language.isNull() ? DEFAULT_LANGUAGE : m_language;
}

void ConnectionParameters::setDisplayName(const QString &displayName)
{
    m_displayName = decodeDisplayName(displayName);
}

QString ConnectionParameters::Protocol() const
{
    return m_protocol.isEmpty() ? PROTOCOL_RTMP : m_protocol;
}

QString ConnectionParameters::Port() const
{
    return Protocol() == PROTOCOL_RTMPT ? m_rtmptPort : m_rtmpPort;
}

QString ConnectionParameters::decodeDisplayName(const QString &text)
{
    QString out(QStringLiteral(""));
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const int lead = escapedByte(text, i);
        if (lead < 0) {
            out.append(text.at(i));
            ++i;
            continue;
        }
        if (lead < 0x80) {
            if (staysEscaped(lead))
                out.append(QStringView(text).mid(i, 3));
            else
                out.append(QChar(char16_t(lead)));
            i += 3;
            continue;
        }
        int secondMin = 0;
        int secondMax = 0;
        const int length = sequenceLength(lead, secondMin, secondMax);
        QByteArray bytes(1, char(lead));
        bool valid = length > 0;
        for (int k = 1; valid && k < length; ++k) {
            const int b = escapedByte(text, i + 3 * k);
            const int min = k == 1 ? secondMin : 0x80;
            const int max = k == 1 ? secondMax : 0xBF;
            if (b < min || b > max)
                valid = false;
            else
                bytes.append(char(b));
        }
        if (!valid) {
            // Not the start of a UTF-8 character: keep this escape as written.
            out.append(QStringView(text).mid(i, 3));
            i += 3;
            continue;
        }
        out.append(QString::fromUtf8(bytes));
        i += 3 * length;
    }
    return out;
}

} // namespace vz
