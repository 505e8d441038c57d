#pragma once

#include <QString>

namespace vz {

// The join parameters of one room. A text given as a null QString counts as
// not given; an empty text counts as given and empty.
//
// The gateway keeps the very object the caller hands to connectToServer (it
// is shared), so the protocol chosen by the retry ladder is visible to the
// caller too.
class ConnectionParameters {
public:
    static inline const QString DEFAULT_LANGUAGE = QStringLiteral("en_US");
    static inline const QString PROTOCOL_RTMP = QStringLiteral("RTMP");
    static inline const QString PROTOCOL_RTMPT = QStringLiteral("RTMPT");

    ConnectionParameters(const QString &host, const QString &appName,
                         const QString &language = QString(),
                         const QString &externalSystem = QString(),
                         const QString &institution = QString(), const QString &event = QString(),
                         const QString &displayName = QString(), const QString &token = QString(),
                         const QString &rtmpPort = QStringLiteral("1935"),
                         const QString &rtmptPort = QStringLiteral("80"),
                         const QString &userIdentityKey = QStringLiteral(""),
                         const QString &externalUserId = QStringLiteral(""),
                         const QString &isDesktopSharingSubscriber = QStringLiteral("false"),
                         const QString &desktopSharingUserClientId = QStringLiteral(""));

    const QString &Host() const { return m_host; }
    const QString &AppName() const { return m_appName; }
    // The stored language, or "en_US" when none was given.
    QString Language() const;
    const QString &ExternalSystem() const { return m_externalSystem; }
    const QString &Institution() const { return m_institution; }
    const QString &Event() const { return m_event; }
    const QString &Token() const { return m_token; }

    // The decoded display name; "" when none was given.
    const QString &DisplayName() const { return m_displayName; }
    void setDisplayName(const QString &displayName);

    // "RTMP" while nothing (or an empty text) is stored, else the stored text.
    QString Protocol() const;
    void setProtocol(const QString &protocol) { m_protocol = protocol; }
    // The RTMPT port when Protocol() reads "RTMPT", else the RTMP port.
    QString Port() const;
    const QString &RTMPPort() const { return m_rtmpPort; }
    const QString &RTMPTPort() const { return m_rtmptPort; }

    const QString &UserIdentityKey() const { return m_userIdentityKey; }
    void setUserIdentityKey(const QString &key) { m_userIdentityKey = key; }
    const QString &ExternalUserId() const { return m_externalUserId; }
    const QString &IsDesktopSharingSubscriber() const { return m_isDesktopSharingSubscriber; }
    const QString &DesktopSharingUserClientId() const { return m_desktopSharingUserClientId; }

    // Decodes percent escapes once, as UTF-8. Escapes of the reserved
    // characters ; / ? : @ & = + $ , and of # stay as they are, "+" stays "+",
    // and a "%" that does not begin a valid escape (or a byte sequence that is
    // not valid UTF-8) stays literal. A null text gives "".
    static QString decodeDisplayName(const QString &text);

private:
    QString m_host;
    QString m_appName;
    QString m_language;
    QString m_externalSystem;
    QString m_institution;
    QString m_event;
    QString m_displayName;
    QString m_token;
    QString m_rtmpPort;
    QString m_rtmptPort;
    QString m_userIdentityKey;
    QString m_externalUserId;
    QString m_isDesktopSharingSubscriber;
    QString m_desktopSharingUserClientId;
    QString m_protocol;
};

} // namespace vz
