#include "preferencescodec.h"

#include "configurationkeys.h"
#include "platform/amf/amf3.h"

#include <cmath>
#include <limits>

namespace vz {

namespace {
amf::Limits fileLimits()
{
    amf::Limits limits;
    limits.maxDepth = 4;
    limits.maxItems = 1024;
    limits.maxStringBytes = 16 * 1024;
    limits.maxByteArrayBytes = 16 * 1024;
    limits.maxNodes = 4096;
    return limits;
}

// The value as the key's kind: another encoder may write a whole number as a
// double; anything that is not of the kind is not taken.
std::optional<amf::Value> asKind(PreferencesCodec::Kind kind, const amf::Value &value)
{
    switch (kind) {
    case PreferencesCodec::Kind::Boolean:
        if (value.isBool())
            return value;
        break;
    case PreferencesCodec::Kind::String:
        if (value.isString())
            return value;
        break;
    case PreferencesCodec::Kind::Integer:
        if (value.isInteger())
            return value;
        if (value.isNumber()) {
            const double d = value.toNumber();
            if (std::isfinite(d) && d == std::floor(d) && d >= std::numeric_limits<int>::min() &&
                d <= std::numeric_limits<int>::max())
                return amf::Value(static_cast<int>(d));
        }
        break;
    }
    return std::nullopt;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}
} // namespace

std::optional<PreferencesCodec::Kind> PreferencesCodec::kindOf(const QString &key)
{
    if (key == ConfigurationKeys::ShowHelpPopupOnConnect ||
        key == ConfigurationKeys::DontShowIosWarningOnConnect)
        return Kind::Boolean;
    if (key == ConfigurationKeys::SelectedCamera)
        return Kind::String;
    if (key == ConfigurationKeys::SelectedMic)
        return Kind::Integer;
    return std::nullopt;
}

std::optional<amf::Value> PreferencesCodec::normalized(const QString &key, const amf::Value &value)
{
    const auto kind = kindOf(key);
    if (!kind)
        return std::nullopt;
    return asKind(*kind, value);
}

std::optional<amf::Value> PreferencesCodec::decode(QByteArrayView bytes, QString *error)
{
    if (bytes.isEmpty()) {
        setError(error, QStringLiteral("empty"));
        return std::nullopt;
    }
    if (bytes.size() > kMaxFileBytes) {
        setError(error, QStringLiteral("larger than %1 bytes").arg(kMaxFileBytes));
        return std::nullopt;
    }
    amf::DecodeError decodeError;
    const auto value = amf::decodeAmf3(bytes, &decodeError, fileLimits());
    if (!value) {
        setError(error, QStringLiteral("not AMF 3 (%1 at byte %2)")
                            .arg(decodeError.message)
                            .arg(decodeError.offset));
        return std::nullopt;
    }
    // An array with named entries decodes as an ECMA array; an empty array has
    // neither part and decodes as a strict array.
    if (!value->isEcmaArray() && !value->isStrictArray()) {
        setError(error, QStringLiteral("not an array"));
        return std::nullopt;
    }
    if (!value->list().empty()) {
        setError(error, QStringLiteral("an array with a dense part"));
        return std::nullopt;
    }
    amf::Value record = amf::Value::ecmaArray();
    for (const auto &[key, entry] : value->members()) {
        const auto kind = kindOf(key);
        if (!kind)
            continue;
        if (auto typed = asKind(*kind, entry))
            record.set(key, *typed);
        else if (*kind == Kind::Boolean)
            record.set(key, false); // a stored value of another kind reads as false
        else if (*kind == Kind::Integer)
            record.set(key, 0); // and as 0 for the microphone; as none for the camera
    }
    return record;
}

QByteArray PreferencesCodec::encode(const amf::Value &record)
{
    amf::Members members;
    for (const auto &[key, entry] : record.members()) {
        if (auto typed = normalized(key, entry))
            members.emplace_back(key, *typed);
    }
    return amf::encodeAmf3(amf::Value::ecmaArray(std::move(members)));
}

} // namespace vz
