#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace vz {

// The texts of one join web service answer, by element name. An element the
// answer lacks reads as the empty text. Flags compare as exact texts.
class JoinAnswer {
public:
    // Elements of the link answer and of the by-event-id answer.
    static inline const QString IsValidRoom = QStringLiteral("IsValidRoom");
    static inline const QString Title = QStringLiteral("Title");
    static inline const QString OrganizedBy = QStringLiteral("OrganizedBy");
    static inline const QString Date = QStringLiteral("Date");
    static inline const QString StartHour = QStringLiteral("StartHour");
    static inline const QString EndHour = QStringLiteral("EndHour");
    static inline const QString Timezone = QStringLiteral("Timezone");
    static inline const QString SubscriptionExpired = QStringLiteral("SubscriptionExpired");
    static inline const QString MeetingFinished = QStringLiteral("MeetingFinished");
    static inline const QString MeetingCanceled = QStringLiteral("MeetingCanceled");
    static inline const QString MeetingNotStarted = QStringLiteral("MeetingNotStarted");
    static inline const QString Language = QStringLiteral("Language");
    static inline const QString IsValidParticipantCode = QStringLiteral("IsValidParticipantCode");
    static inline const QString EventKey = QStringLiteral("EventKey");
    static inline const QString ParticipantCode = QStringLiteral("ParticipantCode");
    static inline const QString InstitutionLogoURL = QStringLiteral("institutionLogoURL");
    static inline const QString WallpaperURL = QStringLiteral("wallpaperURL");
    static inline const QString ZymServerHost = QStringLiteral("ZymServerHost");
    static inline const QString ZymAppName = QStringLiteral("ZymAppName");
    static inline const QString ExternalSystem = QStringLiteral("ExternalSystem");
    static inline const QString Institution = QStringLiteral("Institution");

    // Every element name above.
    static const QStringList &elementNames();

    QString text(const QString &element) const { return m_texts.value(element); }
    bool has(const QString &element) const { return m_texts.contains(element); }
    // The element's text is exactly "true".
    bool isTrue(const QString &element) const { return text(element) == QLatin1String("true"); }
    // The element's text is exactly "false".
    bool isFalse(const QString &element) const { return text(element) == QLatin1String("false"); }

    void setText(const QString &element, const QString &text) { m_texts.insert(element, text); }

private:
    QHash<QString, QString> m_texts;
};

} // namespace vz
