#pragma once

#include "platform/amf/amfvalue.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace vz {

// The preferences file's format: one AMF 3 array whose entries are all named
// (an associative part, no dense part), holding the four configuration keys.
//
// Decoding accepts only that shape. The file lives on the device and may be
// truncated, stale or replaced by anything, so it is read like outside input:
// a size cap, tight decoder limits, an array with no dense items, and for every
// known key only a value of its kind. Entries under other keys, and known keys
// holding another kind, are left out; anything else rejects the whole file.
class PreferencesCodec {
public:
    // Larger files are not read at all.
    static constexpr qsizetype kMaxFileBytes = 64 * 1024;

    enum class Kind { Boolean, String, Integer };
    // The kind a key holds, or nullopt for a key that is not a preference.
    static std::optional<Kind> kindOf(const QString &key);
    // `value` as it is stored under `key` (a whole-number double becomes an
    // integer for the microphone), or nullopt when the key does not take it.
    static std::optional<amf::Value> normalized(const QString &key, const amf::Value &value);

    // The record (an ECMA array of the accepted entries), or nullopt with the
    // reason in `error` when the bytes are not a preferences record.
    static std::optional<amf::Value> decode(QByteArrayView bytes, QString *error = nullptr);
    // The bytes of the file for a record built by decode() or from accepted entries.
    static QByteArray encode(const amf::Value &record);
};

} // namespace vz
