#pragma once

#include "platform/amf/amfvalue.h"

#include <QJsonValue>
#include <QString>
#include <QVariantList>

namespace vz {

// An error the server reported: from the status information of a failed
// remote call, or from the parsed argument of the server's error notice.
// Texts are read by converting (a number gives its decimal text, a flag
// "true" or "false"); anything else, and a missing entry, gives none.
class ServerErrorDTO {
public:
    ServerErrorDTO() = default;
    explicit ServerErrorDTO(const amf::Value &source);
    explicit ServerErrorDTO(const QJsonValue &source);

    const QString &Message() const { return m_message; }
    const QString &Parameters() const { return m_parameters; }
    const QString &Application() const { return m_application; }
    // The entries of "stackTrace" when it is a list; empty otherwise.
    const QVariantList &StackTrace() const { return m_stackTrace; }

    // The converting text reading of one AMF value (the status information
    // arrives as AMF): a text as it is, a number in its shortest decimal form,
    // a flag as "true" or "false"; none for anything else.
    static QString amfText(const amf::Value &value);

private:
    QString m_message;
    QString m_parameters;
    QString m_application;
    QVariantList m_stackTrace;
};

} // namespace vz
