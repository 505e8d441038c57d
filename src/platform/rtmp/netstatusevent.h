#pragma once

#include "platform/amf/amfvalue.h"
#include "platform/events/event.h"

namespace vz::rtmp {

// A connection's status: the info object carries "level", "code",
// "description" and, for a rejection by the server, the server's "application".
class NetStatusEvent : public Event {
public:
    static inline const QString EVENT_NETSTATUS = QStringLiteral("netStatus");

    explicit NetStatusEvent(amf::Value info) : Event(EVENT_NETSTATUS), m_info(std::move(info)) {}

    const amf::Value &info() const { return m_info; }
    QString code() const { return m_info.get(QStringLiteral("code")).toString(); }
    QString level() const { return m_info.get(QStringLiteral("level")).toString(); }
    QString description() const { return m_info.get(QStringLiteral("description")).toString(); }

private:
    amf::Value m_info;
};

// The status codes a connection reports.
namespace status {
inline const QString ConnectSuccess = QStringLiteral("NetConnection.Connect.Success");
inline const QString ConnectRejected = QStringLiteral("NetConnection.Connect.Rejected");
inline const QString ConnectFailed = QStringLiteral("NetConnection.Connect.Failed");
inline const QString ConnectClosed = QStringLiteral("NetConnection.Connect.Closed");
inline const QString CallFailed = QStringLiteral("NetConnection.Call.Failed");
} // namespace status

} // namespace vz::rtmp
