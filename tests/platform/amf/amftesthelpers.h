#pragma once

#include "platform/amf/amfvalue.h"

#include <QByteArray>
#include <QString>

#include <ostream>

// Hex with optional spaces, as the byte tables are written.
inline QByteArray hexBytes(const char *spaced)
{
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

inline QByteArray repeated(const char *spacedHex, int times)
{
    return hexBytes(spacedHex).repeated(times);
}

namespace vz::amf {
inline void PrintTo(const Value &v, std::ostream *os)
{
    *os << v.debugString(6).toStdString();
}
} // namespace vz::amf

inline void PrintTo(const QByteArray &b, std::ostream *os)
{
    *os << b.toHex(' ').toStdString();
}
