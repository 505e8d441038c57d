// AMF 0 / AMF 3 encode and decode throughput on the message corpus that
// bench/amf_vs_npm.sh also runs through the npm codecs:
//   connect     the connect parameter map (an ECMA array of text values)
//   wb10/100/1000  whiteboard "draw" commands with that many segments
//   prefs       the preferences record (an array with named entries only)
// In AMF 0 every array is an ECMA array, the form the npm AMF 0 codec reads.
//
//   amf_bench [benchmark flags]   run the benchmarks
//   amf_bench --dump-corpus       print the corpus encodings as JSON (hex) and exit
#include "platform/amf/amf0.h"
#include "platform/amf/amf3.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace vz::amf;

namespace {

Value connectMap()
{
    return Value::ecmaArray({
        {"userSecurityToken", "c2VjcmV0LXRva2VuLTEyMzQ1Njc4OTA"},
        {"externalSystemKey", "ext-1"},
        {"institutionKey", "inst-7"},
        {"eventRoomKey", "room-42"},
        {"displayName", "Jo Tester"},
        {"browserInfo", "Phone; OS 17.2"},
        {"userIdentityKey", "uik-5"},
        {"externalUserId", "u-1"},
        {"fromTablet", "false"},
        {"fromPhone", "true"},
        {"mobileVersionNumber", "1.4.0"},
        {"isDesktopSharingSubscriber", "false"},
        {"desktopSharingUserClientId", ""},
    });
}

Value whiteboard(int segments)
{
    List list;
    list.reserve(size_t(segments));
    for (int i = 0; i < segments; ++i)
        list.push_back(Value::strictArray({"point", i, i * 2, i + 1, (i + 1) * 2}));
    const Value params = Value::strictArray({"paint", Value::strictArray(std::move(list)), 0, 3,
                                             0x3366FF, 12, 10.5, 20.25, 640, 480, "paint12"});
    return Value::strictArray({"whiteboard", Value::date(1700000000123.0), "draw", params});
}

Value prefs()
{
    return Value::ecmaArray({{"ShowHelpPopupOnConnect", false},
                             {"DontShowIosWarningOnConnect", true},
                             {"SelectedCamera", "1"},
                             {"SelectedMic", 0}});
}

// AMF 0 form: numbers are doubles, arrays are ECMA arrays.
Value amf0Form(const Value &v)
{
    if (v.isInteger())
        return Value(v.toNumber());
    if (v.isStrictArray() || v.isEcmaArray()) {
        List dense;
        for (const Value &item : v.list())
            dense.push_back(amf0Form(item));
        Members members;
        for (const auto &[k, m] : v.members())
            members.emplace_back(k, amf0Form(m));
        return Value::ecmaArray(std::move(members), std::move(dense));
    }
    return v;
}

struct Item {
    std::string name;
    Value value;
};

std::vector<Item> corpus()
{
    return {{"connect", connectMap()},
            {"wb10", whiteboard(10)},
            {"wb100", whiteboard(100)},
            {"wb1000", whiteboard(1000)},
            {"prefs", prefs()}};
}

void registerAll()
{
    for (const Item &item : corpus()) {
        const Value v0 = amf0Form(item.value);
        const Value v3 = item.value;
        const QByteArray b0 = encodeAmf0(v0);
        const QByteArray b3 = encodeAmf3(v3);
        benchmark::RegisterBenchmark(("amf0/encode/" + item.name).c_str(),
                                     [v0, n = b0.size()](benchmark::State &state) {
                                         for (auto _ : state) {
                                             Amf0Writer w;
                                             w.write(v0);
                                             benchmark::DoNotOptimize(w.bytes().data());
                                         }
                                         state.SetBytesProcessed(state.iterations() * n);
                                     });
        benchmark::RegisterBenchmark(("amf0/decode/" + item.name).c_str(),
                                     [b0](benchmark::State &state) {
                                         for (auto _ : state) {
                                             auto v = decodeAmf0(b0);
                                             benchmark::DoNotOptimize(v);
                                         }
                                         state.SetBytesProcessed(state.iterations() * b0.size());
                                     });
        benchmark::RegisterBenchmark(("amf3/encode/" + item.name).c_str(),
                                     [v3, n = b3.size()](benchmark::State &state) {
                                         for (auto _ : state) {
                                             Amf3Writer w;
                                             w.write(v3);
                                             benchmark::DoNotOptimize(w.bytes().data());
                                         }
                                         state.SetBytesProcessed(state.iterations() * n);
                                     });
        benchmark::RegisterBenchmark(("amf3/decode/" + item.name).c_str(),
                                     [b3](benchmark::State &state) {
                                         for (auto _ : state) {
                                             auto v = decodeAmf3(b3);
                                             benchmark::DoNotOptimize(v);
                                         }
                                         state.SetBytesProcessed(state.iterations() * b3.size());
                                     });
    }
}

void dumpCorpus()
{
    std::string out = "{";
    bool first = true;
    for (const Item &item : corpus()) {
        out += first ? "" : ",";
        first = false;
        out += "\"" + item.name + "\":{\"amf0\":\"" +
               encodeAmf0(amf0Form(item.value)).toHex().toStdString() + "\",\"amf3\":\"" +
               encodeAmf3(item.value).toHex().toStdString() + "\"}";
    }
    out += "}\n";
    std::fputs(out.c_str(), stdout);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--dump-corpus") == 0) {
        dumpCorpus();
        return 0;
    }
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
