#include "amfvalue.h"

#include <QStringList>

#include <cmath>

namespace vz::amf {

namespace {
const Members &emptyMembers()
{
    static const Members m;
    return m;
}
const List &emptyList()
{
    static const List l;
    return l;
}
} // namespace

Value::Value(const QString &s) : m_type(Type::String), m_string(s) {}

Value Value::date(double msSinceEpoch)
{
    Value v;
    v.m_type = Type::Date;
    v.m_number = msSinceEpoch;
    return v;
}

Value Value::byteArray(const QByteArray &bytes)
{
    Value v;
    v.m_type = Type::ByteArray;
    v.m_composite = std::make_shared<Composite>();
    v.m_composite->bytes = bytes;
    return v;
}

Value Value::object(Members members, const QString &className)
{
    Value v;
    v.m_type = Type::Object;
    v.m_composite = std::make_shared<Composite>();
    v.m_composite->members = std::move(members);
    v.m_composite->className = className;
    return v;
}

Value Value::ecmaArray(Members members, List dense)
{
    Value v;
    v.m_type = Type::EcmaArray;
    v.m_composite = std::make_shared<Composite>();
    v.m_composite->members = std::move(members);
    v.m_composite->list = std::move(dense);
    return v;
}

Value Value::strictArray(List items)
{
    Value v;
    v.m_type = Type::StrictArray;
    v.m_composite = std::make_shared<Composite>();
    v.m_composite->list = std::move(items);
    return v;
}

double Value::toNumber() const
{
    switch (m_type) {
    case Type::Integer:
        return m_int;
    case Type::Number:
    case Type::Date:
        return m_number;
    default:
        return 0.0;
    }
}

QString Value::toString() const
{
    return m_type == Type::String ? m_string : QString();
}

QByteArray Value::toByteArray() const
{
    return m_type == Type::ByteArray && m_composite ? m_composite->bytes : QByteArray();
}

const Members &Value::members() const
{
    return isKeyed() && m_composite ? m_composite->members : emptyMembers();
}

const List &Value::list() const
{
    return (isStrictArray() || isEcmaArray()) && m_composite ? m_composite->list : emptyList();
}

QString Value::className() const
{
    return isObject() && m_composite ? m_composite->className : QString();
}

Value Value::get(const QString &key) const
{
    for (const auto &[k, v] : members())
        if (k == key)
            return v;
    return Value();
}

bool Value::has(const QString &key) const
{
    for (const auto &m : members())
        if (m.first == key)
            return true;
    return false;
}

Value Value::at(qsizetype index) const
{
    const List &l = list();
    if (index < 0 || index >= qsizetype(l.size()))
        return Value();
    return l[size_t(index)];
}

qsizetype Value::size() const
{
    if (isStrictArray() || isEcmaArray())
        return qsizetype(list().size()) + (isEcmaArray() ? qsizetype(members().size()) : 0);
    if (isObject())
        return qsizetype(members().size());
    return 0;
}

Value::Composite &Value::mut()
{
    if (!m_composite)
        m_composite = std::make_shared<Composite>();
    else if (m_composite.use_count() > 1)
        m_composite = std::make_shared<Composite>(*m_composite);
    return *m_composite;
}

Value &Value::set(const QString &key, const Value &value)
{
    if (!isKeyed()) {
        // A set on a non-keyed value turns it into an anonymous object.
        *this = object();
    }
    Members &m = mut().members;
    for (auto &entry : m) {
        if (entry.first == key) {
            entry.second = value;
            return *this;
        }
    }
    m.emplace_back(key, value);
    return *this;
}

Value &Value::append(const Value &value)
{
    if (!isStrictArray() && !isEcmaArray())
        *this = strictArray();
    mut().list.push_back(value);
    return *this;
}

bool Value::operator==(const Value &o) const
{
    if (m_type != o.m_type)
        return false;
    switch (m_type) {
    case Type::Undefined:
    case Type::Null:
        return true;
    case Type::Boolean:
        return m_bool == o.m_bool;
    case Type::Integer:
        return m_int == o.m_int;
    case Type::Number:
    case Type::Date:
        return m_number == o.m_number || (std::isnan(m_number) && std::isnan(o.m_number));
    case Type::String:
        return m_string == o.m_string;
    case Type::ByteArray:
        return toByteArray() == o.toByteArray();
    case Type::Object:
    case Type::EcmaArray:
    case Type::StrictArray:
        if (m_composite == o.m_composite)
            return true; // the same storage
        return className() == o.className() && members() == o.members() && list() == o.list();
    }
    return false;
}

QString Value::debugString(int maxDepth) const
{
    switch (m_type) {
    case Type::Undefined:
        return QStringLiteral("undefined");
    case Type::Null:
        return QStringLiteral("null");
    case Type::Boolean:
        return m_bool ? QStringLiteral("true") : QStringLiteral("false");
    case Type::Integer:
        return QString::number(m_int);
    case Type::Number:
        return QString::number(m_number, 'g', 17);
    case Type::Date:
        return QStringLiteral("Date(%1)").arg(m_number, 0, 'f', 0);
    case Type::String:
        return QStringLiteral("\"%1\"").arg(m_string.left(80));
    case Type::ByteArray:
        return QStringLiteral("ByteArray(%1)").arg(toByteArray().size());
    case Type::Object:
    case Type::EcmaArray:
    case Type::StrictArray: {
        if (maxDepth <= 0)
            return QStringLiteral("{...}");
        QStringList parts;
        for (const auto &v : list())
            parts << v.debugString(maxDepth - 1);
        for (const auto &[k, v] : members())
            parts << k + QStringLiteral(": ") + v.debugString(maxDepth - 1);
        const bool isList = m_type == Type::StrictArray;
        return (isList ? QStringLiteral("[") : QStringLiteral("{")) +
               parts.join(QStringLiteral(", ")) +
               (isList ? QStringLiteral("]") : QStringLiteral("}"));
    }
    }
    return QString();
}

} // namespace vz::amf
