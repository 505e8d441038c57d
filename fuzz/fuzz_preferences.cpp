// Preferences file: the bytes are the file's content. Every input either gives
// a record of the known keys, each holding a value of its kind, or is refused
// with a reason; a record written out reads back equal, and writing it again
// gives the same bytes.
#include "room/storage/preferencescodec.h"

#include <cstdint>
#include <cstdlib>

using namespace vz;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const std::optional<amf::Value> record = PreferencesCodec::decode(bytes, &error);
    if (!record) {
        check(!error.isEmpty());
        return 0;
    }
    check(record->isEcmaArray() && record->list().empty());
    for (const auto &[key, value] : record->members()) {
        const std::optional<amf::Value> typed = PreferencesCodec::normalized(key, value);
        check(typed && *typed == value);
    }
    (void)record->debugString();

    const QByteArray written = PreferencesCodec::encode(*record);
    const std::optional<amf::Value> again = PreferencesCodec::decode(written);
    check(again && *again == *record);
    check(PreferencesCodec::encode(*again) == written);
    return 0;
}
