#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

namespace vz {

// The base of the records whose fields listeners can watch. A change of an
// observable field emits that field's own NOTIFY signal (for bindings) and
// propertyChange with the field's name and its old and new values; assigning the
// value a field already holds emits nothing. Other fields change silently.
class ObservableRecord : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void propertyChange(const QString &property, const QVariant &oldValue,
                        const QVariant &newValue);
};

} // namespace vz

// Accessors of a record field: Name() and setName(). The member is m_Name.
#define VZ_RECORD_FIELD(Type, Name, Init)                                                          \
public:                                                                                            \
    Type Name() const                                                                              \
    {                                                                                              \
        return m_##Name;                                                                           \
    }                                                                                              \
    void set##Name(const Type &value)                                                              \
    {                                                                                              \
        m_##Name = value;                                                                          \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    Type m_##Name = Init;

// Accessors of an observable field; the class declares the signal NameChanged().
#define VZ_OBSERVABLE_FIELD(Type, Name, Init)                                                      \
public:                                                                                            \
    Type Name() const                                                                              \
    {                                                                                              \
        return m_##Name;                                                                           \
    }                                                                                              \
    void set##Name(const Type &value)                                                              \
    {                                                                                              \
        if (m_##Name == value)                                                                     \
            return;                                                                                \
        const Type old = m_##Name;                                                                 \
        m_##Name = value;                                                                          \
        Q_EMIT Name##Changed();                                                                    \
        Q_EMIT propertyChange(QStringLiteral(#Name), QVariant::fromValue(old),                     \
                              QVariant::fromValue(value));                                         \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    Type m_##Name = Init;
