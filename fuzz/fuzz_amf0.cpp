// AMF 0 reader: every input either decodes or fails cleanly; whatever decodes
// re-encodes to bytes that decode to the same encoding again.
#include "platform/amf/amf0.h"

#include <cstdint>
#include <cstdlib>

using namespace vz::amf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView in(reinterpret_cast<const char *>(data), qsizetype(size));
    Amf0Reader reader(in);
    while (!reader.atEnd()) {
        const std::optional<Value> v = reader.read();
        if (!v) {
            if (reader.error().offset < 0 || reader.error().offset > in.size())
                std::abort();
            break;
        }
        (void)v->debugString();
        Amf0Writer w;
        w.write(*v);
        if (!w.ok())
            continue;
        const QByteArray once = w.bytes();
        const std::optional<Value> again = decodeAmf0(once);
        if (!again)
            std::abort();
        if (encodeAmf0(*again) != once)
            std::abort();
    }
    return 0;
}
