#include "gateway/entities/participantuserdto.h"
#include "platform/i18n/texts.h"
#include "room/context/roomcontext.h"
#include "shell/properties/phoneproperties.h"

#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace vz {
namespace {

// A distinct non-null pointer of any record type, complete or not. Never dereferenced.
template <class T> std::shared_ptr<T> dummy()
{
    static int anchor;
    auto owner = std::make_shared<int>(0);
    return std::shared_ptr<T>(owner, reinterpret_cast<T *>(&anchor));
}

// A value that differs from `v`, for every kind of field the record holds.
bool changed(bool v)
{
    return !v;
}
int changed(int v)
{
    return v + 7;
}
quint32 changed(quint32 v)
{
    return v ^ 0x00FFFFFFu;
}
double changed(double v)
{
    return v + 0.5;
}
QString changed(const QString &v)
{
    return v + QStringLiteral("-changed");
}
QStringList changed(const QStringList &v)
{
    return v + QStringList{QStringLiteral("client-9")};
}
QList<bool> changed(const QList<bool> &v)
{
    QList<bool> out = v;
    for (bool &b : out)
        b = !b;
    return out;
}
QList<QStringList> changed(const QList<QStringList> &v)
{
    return v + QList<QStringList>{{QStringLiteral("client-1")}};
}
template <class T> std::shared_ptr<T> changed(const std::shared_ptr<T> &v)
{
    return v ? nullptr : dummy<T>();
}
template <class T> QList<std::shared_ptr<T>> changed(const QList<std::shared_ptr<T>> &v)
{
    return v + QList<std::shared_ptr<T>>{dummy<T>()};
}
template <class V> QHash<QString, V> changed(const QHash<QString, V> &v)
{
    QHash<QString, V> out = v;
    out.insert(QStringLiteral("_whiteboard_two"), changed(V()));
    return out;
}
ParticipantMap changed(const ParticipantMap &v)
{
    ParticipantMap out = v;
    out.insert(QStringLiteral("client-9"), dummy<ParticipantUserDTO>());
    return out;
}
DeviceProperties *changed(DeviceProperties *v)
{
    static PhoneProperties phone;
    return v == &phone ? nullptr : &phone;
}

class RoomContextTest : public ::testing::Test {
protected:
    void SetUp() override { RoomContext::resetForTesting(); }
    void TearDown() override { RoomContext::resetForTesting(); }
};

// Every field of the table: set to a value other than its initial one, clean up,
// and find it reset to its value for after the clean-up or kept as it was set.
// Observable fields announce both changes.
TEST_F(RoomContextTest, ClearRoomContextResetsOrKeepsEveryField)
{
    using RC = RoomContext;
    RoomContext &rc = RoomContext::Instance();
    struct Row {
        std::string name;
        std::function<void()> check;
    };
    std::vector<Row> rows;
    int walked = 0;

#define AFTER_RESET(Name, after, set) ([]() -> V { return after; }())
#define AFTER_KEEP(Name, after, set) (set)
#define SIGNAL_QML(Name) std::make_shared<QSignalSpy>(&rc, &RoomContext::Name##Changed)
#define SIGNAL_CPP(Name) SIGNAL_QML(Name)
#define SIGNAL_PLAIN(Name) std::shared_ptr<QSignalSpy>()
#define SIGNAL_CONST(Name) std::shared_ptr<QSignalSpy>()
#define SET_QML(Name, v) RC::set##Name(v)
#define SET_CPP(Name, v) RC::set##Name(v)
#define SET_PLAIN(Name, v) RC::set##Name(v)
#define SET_CONST(Name, v) (void)v
#define FIELD(kind, T, Name, twin, init, clean, after)                                             \
    {                                                                                              \
        ++walked;                                                                                  \
        using V = std::remove_cvref_t<decltype(RC::Name())>;                                       \
        const V initial = RC::Name();                                                              \
        const bool isConst = RC::FieldKind::kind == RC::FieldKind::CONST;                          \
        const V set = isConst ? initial : V(changed(initial));                                     \
        if (!isConst) {                                                                            \
            EXPECT_FALSE(set == initial) << #Name " needs a changed value";                        \
        }                                                                                          \
        auto spy = SIGNAL_##kind(Name);                                                            \
        SET_##kind(Name, set);                                                                     \
        EXPECT_TRUE(RC::Name() == set) << #Name;                                                   \
        if (spy) {                                                                                 \
            EXPECT_EQ(spy->count(), 1) << #Name " announces the change";                           \
        }                                                                                          \
        const V expected = isConst ? initial : V(AFTER_##clean(Name, after, set));                 \
        rows.push_back({#Name, [spy, set, expected]() {                                            \
                            EXPECT_TRUE(RC::Name() == expected) << #Name;                          \
                            if (spy) {                                                             \
                                EXPECT_EQ(spy->count(), set == expected ? 1 : 2)                   \
                                    << #Name " announces the clean-up";                            \
                            }                                                                      \
                        }});                                                                       \
    }
    VZ_ROOM_CONTEXT_FIELDS(FIELD)
#undef FIELD

    RoomContext::clearRoomContext();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        row.check();
    }
    EXPECT_EQ(walked, int(RoomContext::fields().size()));
}

// What the clean-up keeps, written out independently of the field table.
TEST_F(RoomContextTest, TheCleanUpKeepsExactlyTheseFields)
{
    const std::set<std::string> expectedKept = {
        "GuiData",
        "DeviceInfo",
        // The shell's connect-timeout setting, for every connect of the run.
        "ConnectionTimeout",
        "CloseRoomRequestedByUser",
        "NewConnectionParams",
        "CurrentUser",
        "CurrentDeviceProperties",
        "CurrentWhiteboardLoadingDocument",
        "DocumentVideoLoadingRetries",
    };
    std::set<std::string> kept;
    std::set<std::string> names;
    for (const auto &f : RoomContext::fields()) {
        EXPECT_TRUE(names.insert(f.name).second) << "listed twice: " << f.name;
        if (f.cleanUp == RoomContext::CleanUp::KEEP && f.kind != RoomContext::FieldKind::CONST)
            kept.insert(f.name);
    }
    EXPECT_EQ(kept, expectedKept);
    EXPECT_EQ(expectedKept.size(), 9u);
}

TEST_F(RoomContextTest, InitialValuesAndTheThreeThatChangeOnTheFirstCleanUp)
{
    EXPECT_DOUBLE_EQ(RoomContext::VideosAspectRatio(), 4.0 / 3.0);
    EXPECT_EQ(RoomContext::CurrentWhiteboardId(), "_whiteboard");
    EXPECT_TRUE(RoomContext::CurrentDocumentList().isEmpty());
    EXPECT_EQ(RoomContext::ConnectionTimeout(), 10000);
    EXPECT_EQ(RoomContext::DocumentVideoLoadingRetries(), 3);
    EXPECT_EQ(RoomContext::CurrentStrokeColor(), 0x3399CCu);
    EXPECT_DOUBLE_EQ(RoomContext::CurrentStrokeLineWidth(), 25);
    EXPECT_TRUE(RoomContext::IsPublicChatEnabled());
    EXPECT_EQ(RoomContext::CurrentPollIndex(), -1);
    EXPECT_EQ(RoomContext::BreakoutRoomId(), -1);
    EXPECT_EQ(RoomContext::CurrentWhiteboardLoadingDocument(),
              (QList<bool>{false, false, false, false}));
    EXPECT_EQ(RoomContext::CurrentDeviceProperties(), nullptr);
    EXPECT_EQ(RoomContext::CurrentUser(), nullptr);
    const QStringList ids{"_whiteboard", "_whiteboard_two", "_whiteboard_three",
                          "_whiteboard_four"};
    EXPECT_EQ(RoomContext::WhiteboardIds(), ids);
    EXPECT_EQ(RoomContext::WhiteboardsIds(), ids);
    EXPECT_EQ(QStringList({RoomContext::Whiteboard_One(), RoomContext::Whiteboard_Two(),
                           RoomContext::Whiteboard_Three(), RoomContext::Whiteboard_Four()}),
              ids);

    RoomContext::setCurrentWhiteboardId("_whiteboard_three");
    RoomContext::clearRoomContext();
    EXPECT_DOUBLE_EQ(RoomContext::VideosAspectRatio(), 148.0 / 128.0);
    EXPECT_EQ(RoomContext::CurrentWhiteboardId(), "_whiteboard");
    EXPECT_TRUE(RoomContext::CurrentDocumentList().isEmpty());
    EXPECT_TRUE(RoomContext::IsPublicChatEnabled());
}

TEST_F(RoomContextTest, UserAndBrandingOutliveTheRoom)
{
    auto user = std::make_shared<UserDTO>();
    RoomContext::setCurrentUser(user);
    RoomContext::setAllowUseMultipleWhiteboards(true);
    RoomContext::setRoomEntered(true);
    RoomContext::clearRoomContext();
    EXPECT_EQ(RoomContext::CurrentUser(), user);
    EXPECT_EQ(RoomContext::currentUserObject(), user.get());
    EXPECT_FALSE(RoomContext::AllowUseMultipleWhiteboards());
    EXPECT_FALSE(RoomContext::RoomEntered());
}

TEST_F(RoomContextTest, TheRosterKeepsTheOrderInWhichIdsWereFirstStored)
{
    struct Step {
        const char *op; // "+" store, "-" remove
        const char *id;
        QStringList keys;
    };
    const auto a = std::make_shared<ParticipantUserDTO>();
    const auto b = std::make_shared<ParticipantUserDTO>();
    const std::vector<Step> steps = {
        {"+", "zed", {"zed"}},
        {"+", "amy", {"zed", "amy"}},
        {"+", "mia", {"zed", "amy", "mia"}},
        {"+", "zed", {"zed", "amy", "mia"}}, // stored again: replaced in its place
        {"-", "amy", {"zed", "mia"}},
        {"-", "nobody", {"zed", "mia"}},
        {"+", "amy", {"zed", "mia", "amy"}}, // back after leaving: at the end
    };
    ParticipantMap roster;
    for (const Step &step : steps) {
        const QString id = QString::fromLatin1(step.id);
        if (*step.op == '+')
            roster.insert(id, id == "zed" && roster.contains(id) ? b : a);
        else
            EXPECT_EQ(roster.remove(id), id != "nobody") << step.id;
        RoomContext::setCurrentUsers(roster);
        EXPECT_EQ(RoomContext::CurrentUsers().keys(), step.keys) << step.op << step.id;
        QStringList walked;
        for (const auto &[key, participant] : RoomContext::CurrentUsers()) {
            walked << key;
            EXPECT_EQ(participant, RoomContext::CurrentUsers().value(key));
        }
        EXPECT_EQ(walked, step.keys);
    }
    EXPECT_EQ(RoomContext::CurrentUsers().value(QStringLiteral("zed")), b);
    EXPECT_EQ(RoomContext::CurrentUsers().value(QStringLiteral("nobody")), nullptr);
}

TEST_F(RoomContextTest, WhiteboardIdToIndex)
{
    const std::pair<QString, int> cases[] = {
        {"_whiteboard", 0},
        {"_whiteboard_two", 1},
        {"_whiteboard_three", 2},
        {"_whiteboard_four", 3},
        {"", -1},
        {"_whiteboard_five", -1},
        {"_WHITEBOARD", -1},
        {"_whiteboard_two ", -1},
        {QString(), -1},
    };
    for (const auto &[id, index] : cases)
        EXPECT_EQ(RoomContext::whiteboardIdToIndex(id), index) << id.toStdString();
}

TEST_F(RoomContextTest, StreamingWindowsCount)
{
    struct Case {
        int videos, audios, windows;
    };
    const Case cases[] = {{0, 0, 0}, {2, 3, 3}, {0, 1, 1}, {4, 0, 4}, {1, 1, 2}};
    for (const auto &c : cases) {
        RoomContext::setCurrentPlayingVideosCount(c.videos);
        RoomContext::setCurrentPlayingAudiosCount(c.audios);
        EXPECT_EQ(RoomContext::CurrentStreamingWindowsCount(), c.windows)
            << c.videos << " videos, " << c.audios << " audio-only";
    }
}

TEST_F(RoomContextTest, BoardLoadingFlagsByIndex)
{
    QSignalSpy spy(&RoomContext::Instance(), &RoomContext::CurrentWhiteboardLoadingDocumentChanged);
    RoomContext::setWhiteboardLoading(2, true);
    EXPECT_EQ(RoomContext::CurrentWhiteboardLoadingDocument(),
              (QList<bool>{false, false, true, false}));
    RoomContext::setWhiteboardLoading(2, true);
    RoomContext::setWhiteboardLoading(-1, true);
    RoomContext::setWhiteboardLoading(4, true);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(RoomContext::CurrentWhiteboardLoadingDocument(),
              (QList<bool>{false, false, true, false}));
}

TEST_F(RoomContextTest, SettingTheSameValueAnnouncesNothing)
{
    QSignalSpy spy(&RoomContext::Instance(), &RoomContext::IsShowingPopUpChanged);
    RoomContext::setIsShowingPopUp(false);
    EXPECT_EQ(spy.count(), 0);
    RoomContext::setIsShowingPopUp(true);
    RoomContext::setIsShowingPopUp(true);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(RoomContextTest, BreakoutTitleIsLookedUpWhenTheRecordStarts)
{
    QStringList asked;
    RoomContext::setTextLookup([&asked](const QString &key) -> std::optional<QString> {
        asked << key;
        return QStringLiteral("Breakout rooms");
    });
    RoomContext::resetForTesting();
    EXPECT_EQ(asked, QStringList{"breakoutRooms.title"});
    EXPECT_EQ(RoomContext::BreakoutRoomsMessageTitleText(), "Breakout rooms");
    RoomContext::setBreakoutRoomsMessageTitleText(QStringLiteral("Room 3"));
    RoomContext::clearRoomContext();
    EXPECT_EQ(RoomContext::BreakoutRoomsMessageTitleText(), "Breakout rooms")
        << "the clean-up gives the next room the title a new record starts with";
    EXPECT_EQ(asked, (QStringList{"breakoutRooms.title", "breakoutRooms.title"}));

    RoomContext::setTextLookup([](const QString &) { return std::optional<QString>(); });
    RoomContext::resetForTesting();
    EXPECT_EQ(RoomContext::BreakoutRoomsMessageTitleText(), QString());

    // Without a lookup of its own the record asks the bundle "global".
    RoomContext::setTextLookup({});
    RoomContext::resetForTesting();
    EXPECT_EQ(RoomContext::BreakoutRoomsMessageTitleText(),
              Texts::Instance()->text("breakoutRooms.title").value_or(QString()));
}

// The observable fields QML uses are properties under both names, with a notify signal.
TEST_F(RoomContextTest, QmlFieldsArePropertiesWithTwins)
{
    const QMetaObject &mo = RoomContext::staticMetaObject;
#define CHECK_QML(kind, T, Name, twin, init, clean, after) CHECK_QML_##kind(Name, twin)
#define CHECK_QML_QML(Name, twin)                                                                  \
    {                                                                                              \
        for (const char *n : {#Name, #twin}) {                                                     \
            const int i = mo.indexOfProperty(n);                                                   \
            ASSERT_GE(i, 0) << n;                                                                  \
            EXPECT_TRUE(mo.property(i).hasNotifySignal()) << n;                                    \
            EXPECT_TRUE(mo.property(i).isWritable()) << n;                                         \
            EXPECT_EQ(mo.property(i).notifySignal().name(), QByteArray(#Name "Changed")) << n;     \
        }                                                                                          \
    }
#define CHECK_QML_CPP(Name, twin)
#define CHECK_QML_PLAIN(Name, twin) EXPECT_LT(mo.indexOfProperty(#Name), 0) << #Name;
#define CHECK_QML_CONST(Name, twin)                                                                \
    EXPECT_TRUE(mo.property(mo.indexOfProperty(#Name)).isConstant());
    VZ_ROOM_CONTEXT_FIELDS(CHECK_QML)
}

TEST_F(RoomContextTest, QmlBindsToTheSingleton)
{
    QQmlEngine engine;
    qmlRegisterSingletonInstance("Vantrelzym.Test", 1, 0, "RoomContext", &RoomContext::Instance());
    QQmlComponent component(&engine);
    component.setData(
        "import QtQuick\nimport Vantrelzym.Test\n"
        "QtObject {\n"
        "  property bool popUp: RoomContext.IsShowingPopUp\n"
        "  property string board: RoomContext.currentWhiteboardId\n"
        "  property bool secondBoardLoading: RoomContext.CurrentWhiteboardLoadingDocument[1]\n"
        "  property int changes: 0\n"
        "  property Connections watch: Connections {\n"
        "    target: RoomContext\n"
        "    function onHandRaisedChanged() { changes++ }\n"
        "  }\n"
        "  function lowerHand() { RoomContext.handRaised = false }\n"
        "}\n",
        QUrl("qrc:/test/binding.qml"));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_FALSE(object->property("popUp").toBool());
    RoomContext::setIsShowingPopUp(true);
    EXPECT_TRUE(object->property("popUp").toBool());
    RoomContext::setCurrentWhiteboardId("_whiteboard_four");
    EXPECT_EQ(object->property("board").toString(), "_whiteboard_four");
    RoomContext::setWhiteboardLoading(1, true);
    EXPECT_TRUE(object->property("secondBoardLoading").toBool());
    RoomContext::setHandRaised(true);
    QMetaObject::invokeMethod(object.get(), "lowerHand");
    EXPECT_FALSE(RoomContext::HandRaised());
    EXPECT_EQ(object->property("changes").toInt(), 2);
}

} // namespace
} // namespace vz
