#pragma once

#include <QString>
#include <QUrl>

namespace vz {

// One request to the join web service: by the link a user typed, or by event
// id with a participant code. Values are percent-encoded when the address is
// built, so no typed text can add to or cut the query.
class JoinRequest {
public:
    enum class Kind { None, ByLink, ByEventId };

    static constexpr const char *METHOD_BY_LINK = "GetVirtualRoomInfoByLink";
    static constexpr const char *METHOD_BY_EVENT_ID = "GetVirtualRoomInfoByEventId";

    JoinRequest() = default;
    static JoinRequest byLink(const QString &link);
    static JoinRequest byEventId(const QString &eventId, const QString &participantCode);

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::None; }
    const QString &link() const { return m_link; }
    const QString &eventId() const { return m_eventId; }
    const QString &participantCode() const { return m_participantCode; }

    // The request's address under `baseAddress`: the base, exactly one "/",
    // the method name and the encoded query. An invalid QUrl for a null request
    // or an unusable base.
    QUrl url(const QString &baseAddress) const;

    bool operator==(const JoinRequest &other) const = default;

private:
    Kind m_kind = Kind::None;
    QString m_link;
    QString m_eventId;
    QString m_participantCode;
};

} // namespace vz
