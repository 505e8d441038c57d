// A large class entering the room: the server's participant list ("notifyCurrentParticipants",
// 1,000 and 5,000 entries, a JSON text) to the first frame of the filtered participant list,
// and one status notice on that list to the next frame. Two ways side by side, on the same
// data and the same list view:
//   Ours     the participants controller's handler: the ordered roster, the row model and
//            its filter (ParticipantsListWindow), the breakout filter in force
//   Standard a QStandardItemModel of the same fourteen roles filled by the same placing rule,
//            under the stock QSortFilterProxyModel filtering the room id by expression
// Both parse the text into records the same way first. At the end the times and the ratio
// Standard/Ours are printed. A frame is one grab of an offscreen window (software backend).
//
//   participants_bench [benchmark flags]
#include "chat/chatwindow.h"
#include "gateway/entities/jsontext.h"
#include "gateway/entities/participantuserdto.h"
#include "gateway/entities/userdto.h"
#include "gateway/events/notifycurrentparticipantsevent.h"
#include "gateway/events/notifyparticipantstatuschangedevent.h"
#include "gateway/gateways/zymgateway.h"
#include "people/participantrow.h"
#include "people/participantscontroller.h"
#include "people/participantslistmodel.h"
#include "people/participantslistwindow.h"
#include "people/permissionsoptionscomponent.h"
#include "room/components/roomcomponent.h"
#include "room/context/roomcontext.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

using namespace vz;

namespace {

// The rosters spread their people over rooms 0 to 3 by i % 4, so a quarter of them carry this room
// id: 250 of 1,000. Both sides take their filter from this one constant, which keeps them
// comparable.
constexpr double kMyRoom = 2;

// Every field follows from i alone, so calling this again for the same i gives the same person
// with only the raised hand changed, which is how the status notices are made. For i = 150 that is
// a teacher (150 % 50 == 0) on a phone, in room 150 % 4 = 2.
QJsonObject participant(int i, bool raisedHand = false)
{
    return QJsonObject{{"clientId", QStringLiteral("c-%1").arg(i)},
                       {"identityKey", QStringLiteral("u-%1").arg(i)},
                       {"firstName", QStringLiteral("First%1").arg(i)},
                       {"lastName", QStringLiteral("Last%1").arg(i % 97)},
                       {"isTeacher", i % 50 == 0},
                       {"isStudent", i % 50 != 0},
                       {"isConnectedFromPhone", i % 3 == 0},
                       {"isConnectedFromTablet", i % 7 == 0},
                       {"isAllowedToPublicChat", true},
                       {"isRaisingHand", raisedHand},
                       {"hasLowBandwidth", i % 11 == 0},
                       {"roomId", double(i % 4)}};
}

// Built once per size and kept, so making the JSON stays outside the timed loops, whose functions
// fetch the text first.
const QString &rosterText(int size)
{
    // A std::map leaves its elements in place when others are added, so a reference returned for
    // one size stays valid after another size is asked for.
    static std::map<int, QString> texts;
    QString &text = texts[size];
    if (text.isEmpty()) {
        QJsonArray list;
        for (int i = 0; i < size; ++i)
            list.append(participant(i));
        text = QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
    }
    return text;
}

// Expects a JSON array, as rosterText makes it. Nothing is cached here: each call parses the text
// again and makes new records, so both sides pay for parsing in every timed entry.
std::vector<std::shared_ptr<ParticipantUserDTO>> records(const QString &text)
{
    std::vector<std::shared_ptr<ParticipantUserDTO>> out;
    const QJsonArray list = JsonText::parse(text)->toArray();
    out.reserve(list.size());
    for (const QJsonValue &v : list)
        out.push_back(std::make_shared<ParticipantUserDTO>(v));
    return out;
}

// The list view both models are shown in, offscreen.
class Screen {
public:
    Screen()
    {
        window.resize(390, 844);
        QQmlComponent component(&engine);
        // The delegate reads isTeacher and userName by role name, so any model shown here has to
        // supply those names. At 60 pixels a row about fifteen rows fill the height, so drawing
        // cost depends on the screenful rather than on the size of the roster.
        component.setData("import QtQuick\n"
                          "ListView { width: 390; height: 844\n"
                          "  delegate: Rectangle { width: 390; height: 60\n"
                          "    color: model.isTeacher ? \"#f9b233\" : \"white\"\n"
                          "    Text { x: 8; anchors.verticalCenter: parent.verticalCenter;\n"
                          "           text: model.userName; textFormat: Text.PlainText } } }\n",
                          QUrl(QStringLiteral("qrc:/bench/List.qml")));
        view = qobject_cast<QQuickItem *>(component.create());
        if (!view)
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        view->setParentItem(window.contentItem());
        window.show();
    }
    // The view only refers to the model; the model stays owned by the side that built it.
    void show(QAbstractItemModel *model) { view->setProperty("model", QVariant::fromValue(model)); }
    // The grab renders synchronously, so polishing and drawing the list fall inside the measured
    // step.
    void frame() { benchmark::DoNotOptimize(window.grabWindow()); }
    int shown() const { return view->property("count").toInt(); }

    QQmlEngine engine;
    QQuickWindow window;
    QQuickItem *view = nullptr;
};

// Built at the first call rather than at program start, because a window needs the QGuiApplication
// that main makes first.
Screen &screen()
{
    static Screen s;
    return s;
}

// --- ours ---------------------------------------------------------------------------------

struct Ours {
    Ours()
    {
        // The current user is put in kMyRoom, the same room the standard side filters for by
        // expression.
        RoomContext::setCurrentUser(std::make_shared<UserDTO>(
            QJsonObject{{"clientId", "c-1"}, {"isStudent", true}, {"roomId", kMyRoom}}));
        RoomContext::setBreakoutRoomsActive(true);
        room = std::make_unique<RoomComponent>();
        // Each part is named before it is completed, and the room is completed only after all
        // three. Keep that order when adding a part.
        for (const char *name : {"chatWindow", "participantsListWindow", "permissionSettings"}) {
            UiItem *part = nullptr;
            if (QLatin1String(name) == QLatin1String("chatWindow"))
                part = new ChatWindow(room.get());
            else if (QLatin1String(name) == QLatin1String("participantsListWindow"))
                part = list = new ParticipantsListWindow(room.get());
            else
                part = new PermissionsOptionsComponent(room.get());
            part->setObjectName(QLatin1String(name));
            part->completeBare();
        }
        room->completeBare();
        list->initParticipantsList();
    }
    void enter(const QString &text)
    {
        ZymGateway::Instance().dispatchEvent(NotifyCurrentParticipantsEvent(records(text)));
    }
    // Sends the whole record again with the hand raised, built straight from the JSON object with
    // no text to parse, just as Standard::status does.
    void status(int i)
    {
        ZymGateway::Instance().dispatchEvent(NotifyParticipantStatusChangedEvent(
            std::make_shared<ParticipantUserDTO>(participant(i, true))));
    }
    std::unique_ptr<RoomComponent> room;
    // Set while the parts are built and not deleted here; the part is constructed with the room as
    // its argument.
    ParticipantsListWindow *list = nullptr;
};

Ours &ours()
{
    static Ours o;
    return o;
}

// --- standard -------------------------------------------------------------------------------

struct Standard {
    Standard()
    {
        proxy.setSourceModel(&model);
        proxy.setFilterRole(ParticipantsListModel::RoomIdRole);
        // The number formats as "2", giving "^2$". The anchors make the whole room id match, so a
        // room 12 or 20 would not slip in.
        proxy.setFilterRegularExpression(QStringLiteral("^%1$").arg(kMyRoom));
        // Needed only for its role names, so that the delegate finds the same names in both
        // models. They are set once, since clear() in enter removes items and leaves role names
        // alone.
        ParticipantsListModel names;
        model.setItemRoleNames(names.roleNames());
    }
    // Serves new and existing items alike. An item not yet in a model changes silently, while one
    // already in the model announces each changed value separately.
    static void fill(QStandardItem *item, const ParticipantRow &r)
    {
        using M = ParticipantsListModel;
        item->setData(r.clientId, M::ClientIdRole);
        item->setData(r.isTeacher, M::IsTeacherRole);
        item->setData(r.userName, M::UserNameRole);
        item->setData(r.isConnectedFromPhone, M::IsConnectedFromPhoneRole);
        item->setData(r.isConnectedFromTablet, M::IsConnectedFromTabletRole);
        item->setData(r.isStreamingAudio, M::IsStreamingAudioRole);
        item->setData(r.isStreamingAudioAndVideo, M::IsStreamingAudioAndVideoRole);
        item->setData(r.isAllowedToBroadcastAudioAndVideo,
                      M::IsAllowedToBroadcastAudioAndVideoRole);
        item->setData(r.isAllowedToBroadcastAudio, M::IsAllowedToBroadcastAudioRole);
        item->setData(r.isAllowedToWriteInWhiteboard, M::IsAllowedToWriteInWhiteboardRole);
        item->setData(r.isAllowedToPublicChat, M::IsAllowedToPublicChatRole);
        item->setData(r.isRaisingHand, M::IsRaisingHandRole);
        item->setData(r.hasLowBandwidth, M::HasLowBandwidthRole);
        item->setData(r.roomId, M::RoomIdRole);
    }
    // Teachers go to the top and others to the end, so teachers finish in reverse order of
    // arrival. With 1,000 entries participant 950 is at row 0, participant 0 at row 19 and
    // participant 1 at row 20.
    void enter(const QString &text)
    {
        // Without this each iteration would add a second roster to the first. The proxy stays
        // attached, so it follows the reset and every single insertion after it.
        model.clear();
        for (const auto &p : records(text)) {
            // The model takes ownership when the item is inserted. Filling it first avoids a
            // change notice for each role.
            auto *item = new QStandardItem;
            fill(item, ParticipantRow::fromParticipant(*p));
            if (p->IsTeacher())
                model.insertRow(0, item);
            else
                model.appendRow(item);
        }
    }
    void status(int i)
    {
        const ParticipantUserDTO notice(participant(i, true));
        // A linear search from the first row that stops at one hit. For c-502 among 1,000 it
        // reaches row 511: 20 teachers, then the 491 others who come before 502.
        const QModelIndexList found =
            model.match(model.index(0, 0), ParticipantsListModel::ClientIdRole, notice.ClientId(),
                        1, Qt::MatchExactly);
        // A notice for an id that is not in the list changes nothing.
        if (!found.isEmpty())
            fill(model.itemFromIndex(found.first()), ParticipantRow::fromParticipant(notice));
    }
    // Declared before the proxy, so the proxy is destroyed first and does not outlive its source.
    QStandardItemModel model;
    QSortFilterProxyModel proxy;
};

Standard &standard()
{
    static Standard s;
    return s;
}

// --- the benchmarks -------------------------------------------------------------------------

void Enter_Ours(benchmark::State &state)
{
    const QString &text = rosterText(int(state.range(0)));
    Ours &o = ours();
    screen().show(o.list->rows());
    // One iteration is a complete entry, parsing included, plus one frame. The text and the view's
    // model are prepared before timing starts.
    for (auto _ : state) {
        o.enter(text);
        screen().frame();
    }
    state.counters["shown"] = screen().shown();
}

void Enter_Standard(benchmark::State &state)
{
    const QString &text = rosterText(int(state.range(0)));
    Standard &s = standard();
    screen().show(&s.proxy);
    for (auto _ : state) {
        s.enter(text);
        screen().frame();
    }
    // The count after filtering, 250 or 1,250 here, which shows that the filter was in force.
    state.counters["shown"] = screen().shown();
}

void Status_Ours(benchmark::State &state)
{
    const int size = int(state.range(0));
    Ours &o = ours();
    o.enter(rosterText(size));
    screen().show(o.list->rows());
    // Draws the full list once before timing, so the first measured frame does not carry the cost
    // of the entry.
    screen().frame();
    int i = 0;
    // The loop cycles through eight ids, 502, 506 and so on to 530 for 1,000 entries. They fall in
    // room 2 only while size / 2 is a multiple of 4, so a new size should be a multiple of 8.
    // After eight notices the same values are sent again.
    for (auto _ : state) {
        // A participant in the shown room, one of the middle.
        o.status(size / 2 + 2 + 4 * (i++ % 8));
        screen().frame();
    }
}

void Status_Standard(benchmark::State &state)
{
    const int size = int(state.range(0));
    Standard &s = standard();
    s.enter(rosterText(size));
    screen().show(&s.proxy);
    screen().frame();
    int i = 0;
    // Uses the same ids in the same order as Status_Ours; change both formulas together.
    for (auto _ : state) {
        s.status(size / 2 + 2 + 4 * (i++ % 8));
        screen().frame();
    }
}

// The function names and sizes form the keys printRatio looks up, such as "Enter_Ours/1000", and
// the unit makes the stored times milliseconds. A renamed benchmark or a new size needs a matching
// change in main or printRatio.
BENCHMARK(Enter_Ours)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(Enter_Standard)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(Status_Ours)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(Status_Standard)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// Prints the console report and keeps each benchmark's time per iteration (ms).
class TimeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // Aggregates such as a mean over repetitions are skipped, as are failed runs. With
        // repetitions, the last one's time replaces the earlier ones.
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> times;
};

void printRatio(const TimeReporter &r, const char *what, int size)
{
    const std::string arg = "/" + std::to_string(size);
    const auto o = r.times.find(std::string(what) + "_Ours" + arg);
    const auto s = r.times.find(std::string(what) + "_Standard" + arg);
    // A benchmark filtered out on the command line leaves no entry, so its line is dropped. The
    // test for zero protects the division below.
    if (o == r.times.end() || s == r.times.end() || o->second <= 0)
        return;
    // Above 1 the standard way is the slower: 12 ms against 4 ms prints 3.00x.
    std::printf("%-7s %5d participants   ours %9.3f ms   standard %9.3f ms   standard/ours "
                "%.2fx\n",
                what, size, o->second, s->second, s->second / o->second);
}

} // namespace

int main(int argc, char **argv)
{
    // These defaults give way to values already in the environment, and they must be set before
    // QGuiApplication is constructed, which reads the platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QSG_RENDER_LOOP"))
        qputenv("QSG_RENDER_LOOP", "basic");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    // Qt has already taken its own options out of argv and the library now takes its own, so
    // anything left over is unknown and ends the run.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n");
    // Ratios wait until all benchmarks have run, since each needs the times of both sides.
    for (const char *what : {"Enter", "Status"}) {
        for (int size : {1000, 5000})
            printRatio(reporter, what, size);
    }
    return 0;
}
