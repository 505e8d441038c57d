// Parsing callback texts into records: QJsonDocument (what the gateway uses) against
// simdjson, on the two payloads that matter most at room entry:
//   roster   a participant list of 1,000 entries, one ParticipantUserDTO each
//   user     the current user with its room settings, one UserDTO
// For each payload and parser:
//   Parse     the UTF-8 text into the parser's document only
//   Records   from the callback's QString to the finished records; the simdjson path
//             turns its document into QJsonValues, since the records read those
//   Build     the records alone, from an already parsed QJsonDocument (what the
//             records cost whatever the parser)
// Counters give records per second; at the end the ratios are printed.
//
//   records_bench [benchmark flags]
#include "gateway/entities/jsontext.h"
#include "gateway/entities/participantuserdto.h"
#include "gateway/entities/userdto.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace vz;

namespace {

constexpr int kRosterSize = 1000;

QJsonObject bandwidth(int i)
{
    return QJsonObject{
        {"download", 800 + i % 400}, {"upload", 200 + i % 100}, {"roundtrip", 20 + i % 60}};
}

QJsonObject participant(int i)
{
    static const char *first[] = {"Ana", "Zor", "Mila", "Ivo", "Lena", "Tomas", "Rui", "Edda"};
    static const char *last[] = {"Velo", "Deru", "Marsk", "Oltan", "Preve", "Quade", "Sorn"};
    return QJsonObject{
        {"identityKey", QStringLiteral("u-%1").arg(100000 + i)},
        {"clientId", QStringLiteral("c-%1-%2").arg(i).arg(i * 7919 % 100000)},
        {"firstName", QString::fromLatin1(first[i % 8])},
        {"lastName", QString::fromLatin1(last[i % 7])},
        {"currentStatus", 2},
        {"isAllowedToBroadcastAudioAndVideo", i % 10 == 0},
        {"isAllowedToBroadcastAudio", i % 5 == 0},
        {"isAllowedToWriteInWhiteboard", i % 10 == 0},
        {"isAllowedToPublicChat", true},
        {"isStreamingAudio", i % 5 == 0},
        {"isStreamingAudioAndVideo", i % 10 == 0},
        {"isRaisingHand", i % 13 == 0},
        {"isTeacher", i == 0},
        {"isStudent", i != 0},
        {"isAdmin", i == 0},
        {"isConnectedFromPhone", i % 3 == 0},
        {"isConnectedFromTablet", i % 3 == 1},
        {"bandwidthInfo", bandwidth(i)},
        {"pictureURL", QStringLiteral("https://cdn.example.org/pictures/%1.png").arg(100000 + i)},
        {"hasLowBandwidth", i % 17 == 0},
        {"canUseBreakoutRooms", true},
        {"roomId", i % 4 == 0 ? 31 : i % 4},
        {"canUsePolls", true},
        {"completeUserName", QStringLiteral("%1 %2").arg(first[i % 8], last[i % 7])},
    };
}

QString rosterText()
{
    QJsonArray roster;
    for (int i = 0; i < kRosterSize; ++i)
        roster.append(participant(i));
    return QString::fromUtf8(QJsonDocument(roster).toJson(QJsonDocument::Compact));
}

QString userText()
{
    QJsonObject user = participant(0);
    user.insert("securityToken", "c2VjcmV0LXRva2VuLTEyMzQ1Njc4OTA");
    user.insert("broadcastId", "bc-1042-1");
    user.insert("email", "ana.velo@example.org");
    user.insert("statusMessage", "");
    user.insert("isAllowedToShareDesktop", false);
    user.insert("isSharingDesktop", false);
    user.insert("isGuest", false);
    user.insert("statisticsLogId", 88123);
    user.insert("sessionLoginDate", 1709632800123.0);
    user.insert("sessionLogoutDate", QJsonValue());
    user.insert("showSurvey", false);
    user.insert("surveyURL", "https://survey.example.org/s/41");
    user.insert("sessionKey", "sk-0b7e5a1f");
    user.insert("extraUserInfo", "");
    user.insert("currentClassRoom",
                QJsonObject{{"allowDesktopSharing", true},
                            {"allowedBroadcastQualities", "low,medium,high"},
                            {"allowMaximizeWebcam", true},
                            {"allowRecording", true},
                            {"allowStopRecording", true},
                            {"allowUseMultpleWhiteboards", true},
                            {"canChangeLayout", true},
                            {"defaultBroadcastQuality", 1},
                            {"defaultRoomLayout", 3},
                            {"desktopSharingInstallURL", "https://example.org/ds"},
                            {"maxUsersWithAudio", 6},
                            {"maxUsersWithAudioAndVideo", 4},
                            {"publicChatOnlyWithPresenters", false},
                            {"showPoweredBy", true},
                            {"currentDesktopSharingAppClientId", ""},
                            {"allowBreakoutRooms", true},
                            {"maxAmountOfRooms", 10},
                            {"minUsersToAllowBreakoutRooms", 2},
                            {"maxUsersToAllowBreakoutRooms", 200},
                            {"maxUsersPerBreakoutRoom", 20},
                            {"mainRoomId", 31},
                            {"allowDummies", false},
                            {"allowPolls", true},
                            {"totalPolls", 3}});
    return QString::fromUtf8(QJsonDocument(user).toJson(QJsonDocument::Compact));
}

// The simdjson document as the QJsonValues the records read. simdjson caps the
// nesting depth itself (1024 by default), so the recursion is bounded.
QJsonValue toQt(simdjson::dom::element e)
{
    using simdjson::dom::element_type;
    switch (e.type()) {
    case element_type::ARRAY: {
        QJsonArray array;
        for (simdjson::dom::element child : simdjson::dom::array(e))
            array.append(toQt(child));
        return array;
    }
    case element_type::OBJECT: {
        QJsonObject object;
        for (simdjson::dom::key_value_pair field : simdjson::dom::object(e))
            object.insert(QString::fromUtf8(field.key.data(), qsizetype(field.key.size())),
                          toQt(field.value));
        return object;
    }
    case element_type::INT64:
        return double(int64_t(e));
    case element_type::UINT64:
        return double(uint64_t(e));
    case element_type::DOUBLE:
        return double(e);
    case element_type::STRING: {
        const std::string_view s(e);
        return QString::fromUtf8(s.data(), qsizetype(s.size()));
    }
    case element_type::BOOL:
        return bool(e);
    case element_type::NULL_VALUE:
        return QJsonValue();
    }
    return QJsonValue(QJsonValue::Undefined);
}

std::optional<QJsonValue> simdjsonParse(simdjson::dom::parser &parser, const QByteArray &utf8)
{
    simdjson::dom::element root;
    if (parser.parse(utf8.constData(), std::size_t(utf8.size())).get(root))
        return std::nullopt;
    return toQt(root);
}

using Roster = std::vector<std::shared_ptr<ParticipantUserDTO>>;

Roster rosterRecords(const QJsonValue &value)
{
    Roster roster;
    const QJsonArray array = value.toArray();
    roster.reserve(std::size_t(array.size()));
    for (const QJsonValue &entry : array)
        roster.push_back(std::make_shared<ParticipantUserDTO>(entry));
    return roster;
}

const QString &roster()
{
    static const QString text = rosterText();
    return text;
}

const QString &user()
{
    static const QString text = userText();
    return text;
}

// --- roster -------------------------------------------------------------------------

void Roster_QJsonDocument_Parse(benchmark::State &state)
{
    const QByteArray utf8 = roster().toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(utf8));
    state.SetItemsProcessed(state.iterations() * kRosterSize);
    state.SetBytesProcessed(state.iterations() * utf8.size());
}

void Roster_simdjson_Parse(benchmark::State &state)
{
    const QByteArray utf8 = roster().toUtf8();
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(utf8.constData(), std::size_t(utf8.size())).get(root)) {
            state.SkipWithError("simdjson refused the roster");
            break;
        }
        benchmark::DoNotOptimize(root);
    }
    state.SetItemsProcessed(state.iterations() * kRosterSize);
    state.SetBytesProcessed(state.iterations() * utf8.size());
}

void Roster_QJsonDocument_Records(benchmark::State &state)
{
    for (auto _ : state) {
        const Roster records = rosterRecords(JsonText::parse(roster()).value_or(QJsonValue()));
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(state.iterations() * kRosterSize);
}

void Roster_simdjson_Records(benchmark::State &state)
{
    simdjson::dom::parser parser;
    for (auto _ : state) {
        const Roster records =
            rosterRecords(simdjsonParse(parser, roster().toUtf8()).value_or(QJsonValue()));
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(state.iterations() * kRosterSize);
}

void Roster_Build(benchmark::State &state)
{
    const QJsonValue parsed = *JsonText::parse(roster());
    for (auto _ : state) {
        const Roster records = rosterRecords(parsed);
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(state.iterations() * kRosterSize);
}

// --- current user -------------------------------------------------------------------

void User_QJsonDocument_Parse(benchmark::State &state)
{
    const QByteArray utf8 = user().toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(utf8));
    state.SetItemsProcessed(state.iterations());
}

void User_simdjson_Parse(benchmark::State &state)
{
    const QByteArray utf8 = user().toUtf8();
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(utf8.constData(), std::size_t(utf8.size())).get(root)) {
            state.SkipWithError("simdjson refused the user");
            break;
        }
        benchmark::DoNotOptimize(root);
    }
    state.SetItemsProcessed(state.iterations());
}

void User_QJsonDocument_Records(benchmark::State &state)
{
    for (auto _ : state) {
        const auto record =
            std::make_shared<UserDTO>(JsonText::parse(user()).value_or(QJsonValue()));
        benchmark::DoNotOptimize(record.get());
    }
    state.SetItemsProcessed(state.iterations());
}

void User_simdjson_Records(benchmark::State &state)
{
    simdjson::dom::parser parser;
    for (auto _ : state) {
        const auto record = std::make_shared<UserDTO>(
            simdjsonParse(parser, user().toUtf8()).value_or(QJsonValue()));
        benchmark::DoNotOptimize(record.get());
    }
    state.SetItemsProcessed(state.iterations());
}

void User_Build(benchmark::State &state)
{
    const QJsonValue parsed = *JsonText::parse(user());
    for (auto _ : state) {
        const auto record = std::make_shared<UserDTO>(parsed);
        benchmark::DoNotOptimize(record.get());
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(Roster_QJsonDocument_Parse);
BENCHMARK(Roster_simdjson_Parse);
BENCHMARK(Roster_QJsonDocument_Records);
BENCHMARK(Roster_simdjson_Records);
BENCHMARK(Roster_Build);
BENCHMARK(User_QJsonDocument_Parse);
BENCHMARK(User_simdjson_Parse);
BENCHMARK(User_QJsonDocument_Records);
BENCHMARK(User_simdjson_Records);
BENCHMARK(User_Build);

// Prints the console report and keeps each benchmark's records per second.
class RateReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const auto it = run.counters.find("items_per_second");
            if (it != run.counters.end())
                rates[run.benchmark_name()] = it->second.value;
        }
    }
    std::map<std::string, double> rates;
};

// Checks once that both parsers give the same records, so the race is a fair one.
bool sameRecords()
{
    simdjson::dom::parser parser;
    const Roster a = rosterRecords(*JsonText::parse(roster()));
    const Roster b = rosterRecords(*simdjsonParse(parser, roster().toUtf8()));
    if (a.size() != std::size_t(kRosterSize) || b.size() != a.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i]->ClientId() != b[i]->ClientId() || a[i]->RoomId() != b[i]->RoomId() ||
            a[i]->bwInfo() != b[i]->bwInfo() || a[i]->IsTeacher() != b[i]->IsTeacher())
            return false;
    }
    const UserDTO ua(*JsonText::parse(user()));
    const UserDTO ub(*simdjsonParse(parser, user().toUtf8()));
    return ua.SessionKey() == ub.SessionKey() && ua.sessionLoginMs() == ub.sessionLoginMs() &&
           ua.CurrentClassRoom()->MainRoomId() == ub.CurrentClassRoom()->MainRoomId();
}

void printRatio(const RateReporter &r, const char *what, const std::string &qt,
                const std::string &simd)
{
    const auto q = r.rates.find(qt);
    const auto s = r.rates.find(simd);
    if (q == r.rates.end() || s == r.rates.end() || q->second <= 0)
        return;
    std::printf("%-22s QJsonDocument %12.0f records/s   simdjson %12.0f records/s   "
                "simdjson/QJsonDocument %.2fx\n",
                what, q->second, s->second, s->second / q->second);
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!sameRecords()) {
        std::fprintf(stderr, "records_bench: the two parsers build different records\n");
        return 1;
    }
    std::printf("roster text %lld bytes, user text %lld bytes\n",
                static_cast<long long>(roster().toUtf8().size()),
                static_cast<long long>(user().toUtf8().size()));
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n");
    printRatio(reporter, "roster, parse only", "Roster_QJsonDocument_Parse",
               "Roster_simdjson_Parse");
    printRatio(reporter, "roster, to records", "Roster_QJsonDocument_Records",
               "Roster_simdjson_Records");
    printRatio(reporter, "user, parse only", "User_QJsonDocument_Parse", "User_simdjson_Parse");
    printRatio(reporter, "user, to records", "User_QJsonDocument_Records", "User_simdjson_Records");
    const auto build = reporter.rates.find("Roster_Build");
    const auto qtParse = reporter.rates.find("Roster_QJsonDocument_Parse");
    const auto simdParse = reporter.rates.find("Roster_simdjson_Parse");
    const auto qtAll = reporter.rates.find("Roster_QJsonDocument_Records");
    if (build != reporter.rates.end() && qtParse != reporter.rates.end() &&
        simdParse != reporter.rates.end() && qtAll != reporter.rates.end()) {
        // Time per record adds up: the best any parser could give is its parse time
        // plus the records' own build time.
        const double best = 1.0 / (1.0 / simdParse->second + 1.0 / build->second);
        std::printf("roster, best case      a simdjson path that built records straight from "
                    "its document: at most %.2fx the QJsonDocument path\n",
                    best / qtAll->second);
    }
    return 0;
}
