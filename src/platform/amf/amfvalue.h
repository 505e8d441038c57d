#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace vz::amf {

class Value;
using List = std::vector<Value>;
// Keyed members in the order they were written or read.
using Members = std::vector<std::pair<QString, Value>>;

// One AMF value, as both AMF 0 and AMF 3 know them. Composite values share
// their storage on copy (copy-on-write), so passing values around is cheap.
class Value {
public:
    enum class Type {
        Undefined,
        Null,
        Boolean,
        Integer, // AMF 3 integer (29-bit signed); AMF 0 writes it as a number
        Number,  // IEEE double
        String,
        Date,        // milliseconds since the epoch (UTC)
        Object,      // keyed members; optional class name (typed object)
        EcmaArray,   // associative members plus an optional dense part (AMF 3 array)
        StrictArray, // dense part only
        ByteArray,   // AMF 3 byte array
    };

    Value() = default; // undefined
    Value(std::nullptr_t) : m_type(Type::Null) {}
    Value(bool b) : m_type(Type::Boolean), m_bool(b) {}
    Value(int i) : m_type(Type::Integer), m_int(i) {}
    Value(double d) : m_type(Type::Number), m_number(d) {}
    Value(const QString &s);
    Value(const char *latin1) : Value(QString::fromUtf8(latin1)) {}

    static Value undefined() { return Value(); }
    static Value null() { return Value(nullptr); }
    static Value number(double d) { return Value(d); }
    static Value integer(int i) { return Value(i); }
    static Value date(double msSinceEpoch);
    static Value byteArray(const QByteArray &bytes);
    static Value object(Members members = {}, const QString &className = QString());
    static Value ecmaArray(Members members = {}, List dense = {});
    static Value strictArray(List items = {});

    Type type() const { return m_type; }
    bool isUndefined() const { return m_type == Type::Undefined; }
    bool isNull() const { return m_type == Type::Null; }
    bool isBool() const { return m_type == Type::Boolean; }
    bool isInteger() const { return m_type == Type::Integer; }
    bool isNumber() const { return m_type == Type::Number; }
    // Integer or number.
    bool isNumeric() const { return isInteger() || isNumber(); }
    bool isString() const { return m_type == Type::String; }
    bool isDate() const { return m_type == Type::Date; }
    bool isObject() const { return m_type == Type::Object; }
    bool isEcmaArray() const { return m_type == Type::EcmaArray; }
    bool isStrictArray() const { return m_type == Type::StrictArray; }
    bool isByteArray() const { return m_type == Type::ByteArray; }
    // Object or ECMA array: something with keyed members.
    bool isKeyed() const { return isObject() || isEcmaArray(); }

    // Accessors return the empty value of their kind when the type differs.
    bool toBool() const { return m_type == Type::Boolean && m_bool; }
    // Integer or number as a double; dates give their milliseconds.
    double toNumber() const;
    int toInt() const { return m_type == Type::Integer ? m_int : 0; }
    QString toString() const;
    QByteArray toByteArray() const;
    double dateMs() const { return m_type == Type::Date ? m_number : 0.0; }

    // Members of an object or the associative part of an ECMA array. Like list(),
    // a reference into this value: keep the value alive while using it (a range-for
    // over v.get("k").members() reads a destroyed temporary).
    const Members &members() const;
    // Items of a strict array or the dense part of an ECMA array.
    const List &list() const;
    QString className() const;
    // Identity of the shared storage of a composite value (equal for copies that
    // have not been modified since); null for scalars. Writers use it to emit
    // references to a value they have already written.
    const void *storageId() const { return m_composite.get(); }

    // Member lookup by key; an undefined value when absent.
    Value get(const QString &key) const;
    bool has(const QString &key) const;
    // Item lookup by index; an undefined value when out of range.
    Value at(qsizetype index) const;
    qsizetype size() const; // list size for arrays, member count for objects

    // Builders (detach shared storage first).
    Value &set(const QString &key, const Value &value); // replaces an existing key in place
    Value &append(const Value &value);

    bool operator==(const Value &other) const;
    bool operator!=(const Value &other) const { return !(*this == other); }

    // A short human description for debug output; never used on secrets.
    QString debugString(int maxDepth = 4) const;

private:
    struct Composite {
        Members members;
        List list;
        QString className;
        QByteArray bytes;
    };
    Composite &mut();

    Type m_type = Type::Undefined;
    bool m_bool = false;
    int m_int = 0;
    double m_number = 0.0; // number, or date milliseconds
    QString m_string;
    std::shared_ptr<Composite> m_composite;
};

} // namespace vz::amf
