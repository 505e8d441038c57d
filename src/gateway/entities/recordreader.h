#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace vz {

enum class ReadingRule {
    Converting, // the value is converted to the field's kind
    Strict,     // the value is taken only when it already has the field's kind
};

// Reads the keys of one record's source object by one reading rule (see JsonRules).
// A source that is not an object reads as an empty object, so every key is missing
// and each field takes what the rule gives for a missing value; hasSource() tells a
// record built from nothing (none or null) from one built from a value.
class RecordReader {
public:
    RecordReader(const QJsonValue &source, ReadingRule rule);

    // False when the source is none (undefined) or JSON null.
    bool hasSource() const { return m_hasSource; }
    ReadingRule rule() const { return m_rule; }
    const QJsonObject &object() const { return m_object; }

    // The value as received; Undefined when the key is missing.
    QJsonValue value(const char *key) const;

    QString text(const char *key) const;
    bool boolean(const char *key) const;
    int integer(const char *key) const;
    double number(const char *key) const;
    // Dates have only the converting rule.
    QDateTime date(const char *key) const;
    // A list only when the value is a JSON array, under either rule.
    std::optional<QJsonArray> list(const char *key) const;
    // An address kept only with an http or https scheme, read as a text.
    QString webAddress(const char *key) const;

private:
    QJsonObject m_object;
    ReadingRule m_rule;
    bool m_hasSource;
};

} // namespace vz
