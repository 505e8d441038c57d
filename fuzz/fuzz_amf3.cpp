// AMF 3 reader: every input either decodes or fails cleanly; whatever decodes
// re-encodes to bytes that decode to an equal value.
#include "platform/amf/amf3.h"

#include <cstdint>
#include <cstdlib>

using namespace vz::amf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView in(reinterpret_cast<const char *>(data), qsizetype(size));
    Amf3Reader reader(in);
    while (!reader.atEnd()) {
        const std::optional<Value> v = reader.read();
        if (!v) {
            if (reader.error().offset < 0 || reader.error().offset > in.size())
                std::abort();
            break;
        }
        (void)v->debugString();
        Amf3Writer w;
        w.write(*v);
        if (!w.ok())
            continue;
        const std::optional<Value> again = decodeAmf3(w.bytes());
        if (!again || !(*again == *v))
            std::abort();
    }
    return 0;
}
