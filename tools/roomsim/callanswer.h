#pragma once

#include "platform/amf/amfvalue.h"

#include <QString>

#include <functional>

namespace vz {

// What a call handler answers: a result, an "_error", or nothing now (the
// handler answers later through SimClient::answerLater, or never). `after`
// runs once the answer has gone out, for what the server does after
// answering (telling the others about a newcomer).
class CallAnswer {
public:
    enum class Kind { Result, Error, None };

    static CallAnswer result(amf::Value value = amf::Value::null());
    static CallAnswer error(amf::Value info);
    static CallAnswer none();
    // An "_error" info object: level "error", code "NetConnection.Call.Failed",
    // the description, and the server's own entries when given (not null).
    static amf::Value errorInfo(const QString &description, const QString &application = {},
                                const QString &parameters = {}, const QString &message = {});

    CallAnswer &then(std::function<void()> after)
    {
        m_after = std::move(after);
        return *this;
    }

    Kind kind() const { return m_kind; }
    const amf::Value &value() const { return m_value; }
    const std::function<void()> &after() const { return m_after; }

private:
    CallAnswer(Kind kind, amf::Value value) : m_kind(kind), m_value(std::move(value)) {}

    Kind m_kind;
    amf::Value m_value;
    std::function<void()> m_after;
};

} // namespace vz
