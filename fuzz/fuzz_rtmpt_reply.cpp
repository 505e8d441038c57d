// RTMPT framing: the reply bodies the client reads and the HTTP requests the
// server front reads. The first byte picks the reader and the piece size.
#include "platform/rtmp/httprequestparser.h"
#include "platform/rtmp/rtmptreply.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace vz::rtmp;

namespace {

void replies(QByteArrayView in)
{
    if (std::optional<QString> id = RtmptReply::parseSessionId(in)) {
        if (id->isEmpty() || id->size() > RtmptReply::kMaxSessionIdLength ||
            id->contains(QLatin1Char('/')))
            std::abort();
    }
    if (std::optional<RtmptReply> r = RtmptReply::parse(in)) {
        if (r->bytes.size() != in.size() - 1 || r->pollInterval != quint8(in[0]))
            std::abort();
    }
}

struct Parsed {
    std::vector<HttpRequestParser::Request> requests;
    int status = 0;
};

Parsed requests(QByteArrayView in, qsizetype step)
{
    constexpr qsizetype kMaxBody = 4096;
    HttpRequestParser parser(kMaxBody);
    Parsed out;
    for (qsizetype at = 0; at < in.size() && !parser.hasError(); at += step) {
        parser.append(in.sliced(at, std::min(step, in.size() - at)));
        while (std::optional<HttpRequestParser::Request> r = parser.next()) {
            if (r->body.size() > kMaxBody || r->method.isEmpty() || r->target.isEmpty())
                std::abort();
            out.requests.push_back(std::move(*r));
        }
        if (parser.bufferedBytes() > HttpRequestParser::kMaxHeaderBytes + kMaxBody + step + 4)
            std::abort();
    }
    out.status = parser.errorStatus();
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArrayView in(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);
    if (data[0] & 1) {
        replies(in);
        return 0;
    }
    const Parsed whole = requests(in, in.size() > 0 ? in.size() : 1);
    const Parsed pieces = requests(in, 1 + (data[0] >> 1) % 32);
    if (whole.status != pieces.status || whole.requests.size() != pieces.requests.size())
        std::abort();
    for (size_t i = 0; i < whole.requests.size(); ++i) {
        const auto &a = whole.requests[i];
        const auto &b = pieces.requests[i];
        if (a.method != b.method || a.target != b.target || a.body != b.body ||
            a.keepAlive != b.keepAlive)
            std::abort();
    }
    return 0;
}
