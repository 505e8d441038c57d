#pragma once

#include <QObject>

// Observable properties with the system's PascalCase names and a lowerCamel twin.
//
// QML reads a PascalCase property in a binding, but cannot set one in a declaration
// (`IsCallToAction: true` parses as an attached object) nor handle its change
// (`onIsLoadingChanged` looks for a property `isLoading`). The twin shares the accessors and the
// NOTIFY signal, so `isCallToAction: true`, `onIsLoadingChanged:` and `control.IsLoading` all work.
// The notify signal is the PascalCase name followed by Changed.

// Declares the two properties over accessors the class writes itself:
//   Type Name() const;  void setName(const Type &);  signal void NameChanged();
#define VZ_PROPERTY_TWIN(Type, Name, twin)                                                         \
    Q_PROPERTY(Type Name READ Name WRITE set##Name NOTIFY Name##Changed)                           \
    Q_PROPERTY(Type twin READ Name WRITE set##Name NOTIFY Name##Changed)

// The whole plain observable: both properties, getter, a setter that notifies on change, the
// signal and the stored value with its initial value. Leaves the class in `public:`.
#define VZ_OBSERVABLE(Type, Name, twin, initial)                                                   \
    VZ_PROPERTY_TWIN(Type, Name, twin)                                                             \
public:                                                                                            \
    Type Name() const                                                                              \
    {                                                                                              \
        return m_##Name;                                                                           \
    }                                                                                              \
    void set##Name(const Type &value)                                                              \
    {                                                                                              \
        if (m_##Name == value)                                                                     \
            return;                                                                                \
        m_##Name = value;                                                                          \
        Q_EMIT Name##Changed();                                                                    \
    }                                                                                              \
    Q_SIGNAL void Name##Changed();                                                                 \
                                                                                                   \
private:                                                                                           \
    Type m_##Name = initial;                                                                       \
                                                                                                   \
public:
