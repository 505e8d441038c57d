#pragma once

#include "platform/amf/amfvalue.h"

#include <QJsonValue>
#include <QStringView>

namespace vz {

// The arguments of one server-invoked callback. Each argument that carries
// data is an AMF string holding one JSON text; a few are plain values that are
// handed on as they came.
class CallbackArguments {
public:
    explicit CallbackArguments(const amf::List &args) : m_args(args) {}

    qsizetype count() const { return qsizetype(m_args.size()); }
    // Whether argument i was sent (a null or undefined argument counts as not sent).
    bool has(qsizetype i) const;
    // Argument i as it came; undefined when not sent.
    amf::Value plain(qsizetype i) const;
    // The parsed JSON text of argument i: Undefined when the argument was not
    // sent, is not a text, or is not valid JSON.
    QJsonValue json(qsizetype i) const;
    // As json(i), but an argument not sent reads as `defaultText` parsed.
    QJsonValue json(qsizetype i, QStringView defaultText) const;
    // Element `index` of the JSON array in argument i; Undefined when the
    // argument is not an array or is too short.
    QJsonValue element(qsizetype i, qsizetype index) const;

private:
    const amf::List &m_args;
};

} // namespace vz
