#include "roomuifixture.h"

#include "gateway/entities/participantuserdto.h"
#include "gateway/entities/userdto.h"
#include "gateway/gateways/zymgateway.h"
#include "platform/device/keepawake.h"
#include "platform/i18n/texts.h"
#include "platform/rtmp/netstream.h"
#include "room/components/closeroomcheckevent.h"
#include "room/components/exitroomcomponent.h"
#include "room/components/helpcomponent.h"
#include "room/components/popupcomponent.h"
#include "room/context/roomcontext.h"
#include "room/controllers/swipegestureevent.h"
#include "room/controllers/swipegesturesource.h"
#include "room/controllers/uicontroller.h"
#include "room/events/gobackmenuevent.h"
#include "room/events/roomevent.h"
#include "room/storage/appstoragemanager.h"
#include "shell/join/qstringprinter.h"
#include "streaming/streamingcontroller.h"
#include "streaming/streammingwindow.h"
#include "support/fakemaingateway.h"

#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vz;
using namespace vz::test;

namespace {

class CountingKeepAwake : public KeepAwake::Backend {
public:
    explicit CountingKeepAwake(QStringList *log) : m_log(log) {}
    void inhibit(const QString &) override { *m_log << "on"; }
    void release() override { *m_log << "off"; }

private:
    QStringList *m_log;
};

QString text(const char *key)
{
    return Texts::Instance()->textOr(QString::fromLatin1(key), QString());
}

class UIControllerTest : public RoomUiFixture {
public:
    void SetUp() override
    {
        RoomUiFixture::SetUp();
        ASSERT_TRUE(storage.isValid());
        AppStorageManager::Instance().setStorageDirectory(storage.path());
        Texts::Instance()->setLocale(QStringLiteral("en_US"));
        KeepAwake::Instance().setBackend(std::make_unique<CountingKeepAwake>(&awake));
        makeRoom(false, 1000, 700);
        ui = room->uiController();
        ASSERT_TRUE(ui);
        RoomContext::setBreakoutRoomsMessageTitleText(QStringLiteral("Breakout"));
    }
    void TearDown() override
    {
        KeepAwake::Instance().setKeepAwake(false);
        KeepAwake::Instance().setBackend(nullptr);
        RoomUiFixture::TearDown();
    }

    PopUpComponent *slot() const { return ui->notificationsPopup(); }
    QString title() const { return slot() ? slot()->MessageTitle() : QStringLiteral("<none>"); }
    // Lets a new pop-up fade in, so that its buttons take taps.
    void shown() { vt.advance(250); }
    void ok()
    {
        shown();
        ASSERT_TRUE(slot());
        slot()->okTapped();
    }
    void cancel()
    {
        shown();
        ASSERT_TRUE(slot());
        slot()->cancelTapped();
    }
    void generic(const QString &title, bool loading = false)
    {
        ui->genericNotificationPopup(
            title, QStringLiteral("text"), QStringLiteral("OK"), [this] { ui->closePopup(); },
            loading);
    }
    void openExit()
    {
        if (!menu->isVisible())
            menu->initializeMenu(700);
        if (!RoomContext::IsMainMenuVisible())
            ui->showMainMenu();
        vt.advance(250);
        const QPointF at = parts.entryCentre(5);
        ui->pointerSource()->pointerPressed(at);
        ui->pointerSource()->pointerReleased(at);
    }
    void teacher(bool isTeacher)
    {
        RoomContext::setCurrentUser(std::make_shared<UserDTO>(QJsonObject{
            {QStringLiteral("clientId"), QStringLiteral("c-1")},
            {QStringLiteral("isTeacher"), isTeacher},
        }));
    }

    QTemporaryDir storage;
    QStringList awake;
    UIController *ui = nullptr;
};

enum class SlotState { Empty, Waiting, NotWaiting, WithQueue };
const char *name(SlotState s)
{
    switch (s) {
    case SlotState::Empty:
        return "empty";
    case SlotState::Waiting:
        return "open, waiting";
    case SlotState::NotWaiting:
        return "open, not waiting";
    case SlotState::WithQueue:
        return "open, with a queue";
    }
    return "";
}

} // namespace

// Each kind against the slot's state: a new pop-up, queued behind the open one, taking over
// its box, or replacing it together with its queue.
TEST_F(UIControllerTest, KindsAgainstTheSlot)
{
    struct Kind {
        const char *name;
        std::function<void(UIControllerTest &)> open;
        QString title;
        const char *outcomes[4]; // empty, waiting, not waiting, with queue
    };
    const Kind kinds[] = {
        {"help",
         [](UIControllerTest &t) { t.ui->openHelpPopUp(); },
         text("message.helpPopup.Title"),
         {"new", "taken over", "taken over", "taken over"}},
        {"iOS warning",
         [](UIControllerTest &t) { t.ui->openIosWarningPopup(); },
         text("message.iosWarning.title"),
         {"new", "queued", "taken over", "taken over"}},
        {"iOS warning after help",
         [](UIControllerTest &t) { t.ui->openIosWarningPopup(true, true); },
         text("message.iosWarning.title"),
         {"new", "queued", "queued", "queued"}},
        {"breakout message",
         [](UIControllerTest &t) { t.ui->openBreakoutRoomsPopUp(); },
         QStringLiteral("Breakout"),
         {"new", "queued", "taken over", "taken over"}},
        {"broadcast configuration",
         [](UIControllerTest &t) { t.ui->openBroadcastConfigWindow(); },
         text("message.configstreaming.title"),
         {"new", "queued", "taken over", "taken over"}},
        {"configuration after the entry pop-ups",
         [](UIControllerTest &t) { t.ui->openBroadcastConfigWindow(false, true); },
         text("message.configstreaming.title"),
         {"new", "queued", "queued", "queued"}},
        {"rights changed",
         [](UIControllerTest &t) { t.ui->openPermissionsChangedWindow(); },
         text("message.permission.title"),
         {"new", "queued", "taken over", "taken over"}},
        {"room closed",
         [](UIControllerTest &t) { t.ui->showRoomClosedMessage(); },
         text("message.alert.title.roomClosed"),
         {"new", "replaced", "replaced", "replaced"}},
        {"new connection",
         [](UIControllerTest &t) { t.ui->askForNewConnection({}, {}); },
         text("message.confirm.title.newConnection"),
         {"new", "replaced", "replaced", "replaced"}},
        {"generic",
         [](UIControllerTest &t) { t.generic(QStringLiteral("Notice")); },
         QStringLiteral("Notice"),
         {"new", "replaced", "replaced", "replaced"}},
        {"exit",
         [](UIControllerTest &t) { t.openExit(); },
         text("message.confirm.title.exitRoom"),
         {"new", "replaced", "replaced", "replaced"}},
    };
    const SlotState states[] = {SlotState::Empty, SlotState::Waiting, SlotState::NotWaiting,
                                SlotState::WithQueue};
    for (const Kind &kind : kinds) {
        for (int s = 0; s < 4; ++s) {
            SCOPED_TRACE(std::string(kind.name) + " / " + name(states[s]));
            TearDown();
            SetUp();
            switch (states[s]) {
            case SlotState::Empty:
                break;
            case SlotState::Waiting:
                ui->openBreakoutRoomsPopUp(); // a new breakout message waits for an answer
                RoomContext::setBreakoutRoomsMessageTitleText(QStringLiteral("Waiting"));
                break;
            case SlotState::NotWaiting:
                generic(QStringLiteral("Open"));
                break;
            case SlotState::WithQueue:
                generic(QStringLiteral("Open"));
                ui->openIosWarningPopup(false, true);
                break;
            }
            vt.advance(100);
            PopUpComponent *before = slot();
            const QString titleBefore = title();
            const int queueBefore = before ? before->queuedSetUps() : 0;
            ASSERT_TRUE(states[s] == SlotState::Empty || (before && before->IsOpen()));
            ASSERT_EQ(before && before->IsWaitingForAction(), states[s] == SlotState::Waiting);

            kind.open(*this);
            PopUpComponent *after = slot();
            ASSERT_TRUE(after);
            QString outcome;
            if (!before)
                outcome = QStringLiteral("new");
            else if (after != before)
                outcome =
                    before->queuedSetUps() == 0 && before->stage() == PopUpComponent::Stage::Closing
                        ? QStringLiteral("replaced")
                        : QStringLiteral("replaced, old one left open");
            else if (after->queuedSetUps() == queueBefore + 1 && title() == titleBefore)
                outcome = QStringLiteral("queued");
            else if (after->queuedSetUps() == queueBefore && title() == kind.title)
                outcome = QStringLiteral("taken over");
            else
                outcome = QStringLiteral("something else: ") + title();
            EXPECT_EQ(outcome, QString::fromLatin1(kind.outcomes[s]));
            if (outcome == QLatin1String("new") || outcome == QLatin1String("replaced")) {
                EXPECT_EQ(title(), kind.title);
            }
        }
    }
}

TEST_F(UIControllerTest, ASecondRightsChangeOnlyRefreshesTheButtons)
{
    ui->openPermissionsChangedWindow();
    PopUpComponent *popup = slot();
    ui->openPermissionsChangedWindow();
    EXPECT_EQ(slot(), popup);
    EXPECT_EQ(popup->queuedSetUps(), 0);
    EXPECT_EQ(popup->OkButtonText(), text("message.permission.continue"));
    EXPECT_FALSE(popup->ShowCancelButton()) << "no broadcast right: one button";
}

TEST_F(UIControllerTest, EntrySequenceHelpThenIosWarningThenConfiguration)
{
    ui->openHelpPopUp(true);
    ui->openIosWarningPopup(true, true);
    ui->openBroadcastConfigWindow(true, true);
    PopUpComponent *popup = slot();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->Type(), PopUpComponent::HELP_POPUP);
    EXPECT_TRUE(popup->IsWaitingForAction());
    EXPECT_EQ(popup->queuedSetUps(), 2);
    EXPECT_EQ(title(), text("message.helpPopup.Title"));

    ok();
    EXPECT_EQ(slot(), popup);
    EXPECT_EQ(title(), text("message.iosWarning.title"));
    EXPECT_FALSE(popup->IsWaitingForAction());
    ok();
    EXPECT_EQ(title(), text("message.configstreaming.title"));
    EXPECT_EQ(popup->OkButtonText(), text("message.configstreaming.start"));
    ok();
    EXPECT_EQ(slot(), nullptr) << "the last answer empties the slot";
    vt.advance(250);
    EXPECT_FALSE(RoomContext::IsShowingPopUp());
}

TEST_F(UIControllerTest, HelpRowStoresThePreferenceAtOnce)
{
    AppStorageManager::Instance().setShowHelpPopupOnConnect(true);
    ui->openHelpPopUp();
    auto *help = qobject_cast<HelpComponent *>(slot()->customContent());
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->ShowOnStartupChecked());
    EXPECT_EQ(help->width(), 1000 * tabletProfile.BigPopupWidthFactor());
    help->toggleShowOnStartup();
    EXPECT_FALSE(AppStorageManager::Instance().ShowHelpPopupOnConnect());
    help->toggleShowOnStartup();
    EXPECT_TRUE(AppStorageManager::Instance().ShowHelpPopupOnConnect());
    EXPECT_FALSE(slot()->ShowCancelButton()) << "the more-help button is never shown";
}

TEST_F(UIControllerTest, ExitPopUpAndItsCloseRoomRow)
{
    teacher(true);
    RoomContext::setClosingRoom(true);
    openExit();
    ASSERT_TRUE(slot());
    EXPECT_EQ(slot()->Type(), PopUpComponent::EXIT_ROOM_POPUP);
    EXPECT_EQ(title(), text("message.confirm.text.exitRoom")) << "a teacher's title";
    EXPECT_DOUBLE_EQ(slot()->ModalBlockOutAlpha(), 0.9);
    EXPECT_FALSE(RoomContext::ClosingRoom()) << "making the pop-up clears the flag";
    auto *exit = qobject_cast<ExitRoomComponent *>(slot()->customContent());
    ASSERT_TRUE(exit);
    EXPECT_TRUE(exit->closeRoomShown());
    EXPECT_EQ(exit->width(), 1000 * tabletProfile.SmallPopupWidthFactor());

    exit->toggleCloseRoom();
    EXPECT_TRUE(RoomContext::ClosingRoom());
    cancel();
    EXPECT_FALSE(RoomContext::ClosingRoom());
    EXPECT_EQ(slot(), nullptr);

    // Opened again: the row starts unticked.
    vt.advance(300);
    openExit();
    exit = qobject_cast<ExitRoomComponent *>(slot()->customContent());
    ASSERT_TRUE(exit);
    EXPECT_FALSE(exit->CloseRoom());
    EXPECT_FALSE(RoomContext::ClosingRoom());

    // Somebody else sees the other title and no row.
    vt.advance(300);
    ui->cleanPopup();
    teacher(false);
    openExit();
    EXPECT_EQ(title(), text("message.confirm.title.exitRoom"));
    exit = qobject_cast<ExitRoomComponent *>(slot()->customContent());
    ASSERT_TRUE(exit);
    EXPECT_FALSE(exit->closeRoomShown());
}

TEST_F(UIControllerTest, ExitOkReportsTheLeaveAndExits)
{
    QStringList reports;
    room->addEventListener(RoomEvent::EVENT_LEAVINGROOM, [&](Event &e) { reports << e.type(); });
    room->addEventListener(RoomEvent::EVENT_SUCCESSEXITROOM,
                           [&](Event &e) { reports << e.type(); });
    openExit();
    ok();
    EXPECT_EQ(slot(), nullptr);
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_EQ(reports.first(), RoomEvent::EVENT_LEAVINGROOM);
}

// The own video tile hidden for the broadcast configuration shows again whenever the
// configuration ends without its buttons.
TEST_F(UIControllerTest, OwnTileShowsAgainWhenTheConfigurationEndsOtherwise)
{
    QQuickItem tile;
    StreamingController *streaming = room->streamingController();
    ASSERT_TRUE(streaming);
    streaming->CurrentBroadcastWindow = &tile;

    struct Row {
        const char *name;
        std::function<void(UIControllerTest &)> before, after;
        bool hiddenBetween;
    };
    const Row rows[] = {
        {"replaced by a notice", [](UIControllerTest &t) { t.ui->openBroadcastConfigWindow(); },
         [](UIControllerTest &t) { t.generic(QStringLiteral("Notice")); }, true},
        {"taken over by the help pop-up",
         [](UIControllerTest &t) { t.ui->openBroadcastConfigWindow(); },
         [](UIControllerTest &t) { t.ui->openHelpPopUp(); }, true},
        {"dropped from a queue",
         [](UIControllerTest &t) {
             t.ui->openBreakoutRoomsPopUp();
             t.ui->openBroadcastConfigWindow();
         },
         [](UIControllerTest &t) { t.ui->showRoomClosedMessage(); }, true},
        {"the slot cleaned", [](UIControllerTest &t) { t.ui->openBroadcastConfigWindow(); },
         [](UIControllerTest &t) { t.ui->cleanPopup(); }, true},
        {"answered with its buttons",
         [](UIControllerTest &t) { t.ui->openBroadcastConfigWindow(); },
         [](UIControllerTest &t) { t.cancel(); }, true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        tile.setVisible(true);
        r.before(*this);
        EXPECT_FALSE(tile.isVisible());
        vt.advance(100);
        r.after(*this);
        EXPECT_TRUE(tile.isVisible());
        ui->cleanPopup();
        vt.advance(300);
    }

    // Still queued: it stays hidden until the configuration shows and is answered.
    tile.setVisible(true);
    ui->openBreakoutRoomsPopUp();
    ui->openBroadcastConfigWindow();
    ok();
    EXPECT_EQ(title(), text("message.configstreaming.title"));
    EXPECT_FALSE(tile.isVisible()) << "the configuration shows now";
    streaming->CurrentBroadcastWindow = nullptr;
}

// What a new pop-up of each kind looks like: its block-out's darkness (0.8, the generic pop-up,
// its notices and the exit 0.9), its width factor, its buttons and whether it waits.
TEST_F(UIControllerTest, NewPopUpsTakeTheirKindsLook)
{
    struct Row {
        const char *name;
        std::function<void(UIControllerTest &)> open;
        qreal darkness;
        qreal widthFactor;
        bool ok, cancel, waiting;
    };
    const Row rows[] = {
        {"help, entry", [](UIControllerTest &t) { t.ui->openHelpPopUp(true); }, 0.8, 0.5, true,
         false, true},
        {"help, from the menu", [](UIControllerTest &t) { t.ui->openHelpPopUp(); }, 0.8, 0.5, true,
         false, false},
        {"iOS warning, entry", [](UIControllerTest &t) { t.ui->openIosWarningPopup(true); }, 0.8,
         0.5, true, false, true},
        {"generic, no handler",
         [](UIControllerTest &t) {
             t.ui->genericNotificationPopup(QStringLiteral("T"), QStringLiteral("M"),
                                            QStringLiteral("OK"), {}, false,
                                            QStringLiteral("Cancel"), {}, 0.7);
         },
         0.9, 0.7, false, false, false},
        {"generic, OK handler only",
         [](UIControllerTest &t) {
             t.ui->genericNotificationPopup(QStringLiteral("T"), QStringLiteral("M"),
                                            QStringLiteral("OK"), [] {}, false,
                                            QStringLiteral("Cancel"), {});
         },
         0.9, 0.5, true, false, false},
        {"generic, Cancel handler only",
         [](UIControllerTest &t) {
             t.ui->genericNotificationPopup(QStringLiteral("T"), QStringLiteral("M"),
                                            QStringLiteral("OK"), {}, false,
                                            QStringLiteral("Cancel"), [] {});
         },
         0.9, 0.5, false, true, false},
        {"notice", [](UIControllerTest &t) { t.ui->notifyRecordingStartFailed(); }, 0.9, 0.5, true,
         false, false},
        {"notice, hand lowered",
         [](UIControllerTest &t) { t.ui->notifyParticipantHandLowered(QStringLiteral("Ana")); },
         0.9, 0.5, true, false, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        row.open(*this);
        ASSERT_TRUE(slot());
        EXPECT_DOUBLE_EQ(slot()->ModalBlockOutAlpha(), row.darkness);
        EXPECT_DOUBLE_EQ(slot()->PopupWidthFactor(), row.widthFactor);
        EXPECT_EQ(slot()->ShowOKButton(), row.ok);
        EXPECT_EQ(slot()->ShowCancelButton(), row.cancel);
        EXPECT_EQ(slot()->IsWaitingForAction(), row.waiting);
    }
}

// After a breakout message, the configuration opens for anybody but a student in the main
// room, and only while a session runs and the room asks for it.
TEST_F(UIControllerTest, TheBreakoutAnswerOpensTheConfigurationButForAStudentInTheMainRoom)
{
    struct Row {
        const char *name;
        bool student;
        int roomId;
        bool sessionAndAsked;
        bool configuration;
    };
    const Row rows[] = {
        {"student in the main room", true, 1, true, false},
        {"student in a breakout room", true, 4, true, true},
        {"teacher in the main room", false, 1, true, true},
        {"student in a breakout room, not asked", true, 4, false, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        RoomContext::setCurrentUser(std::make_shared<UserDTO>(QJsonObject{
            {QStringLiteral("clientId"), QStringLiteral("c-1")},
            {QStringLiteral("isStudent"), row.student},
            {QStringLiteral("roomId"), row.roomId},
            {QStringLiteral("currentClassRoom"), QJsonObject{{QStringLiteral("mainRoomId"), 1}}},
        }));
        RoomContext::setShowBroadcastConfigAfterMessage(row.sessionAndAsked);
        RoomContext::setBreakoutRoomsActive(row.sessionAndAsked);
        ui->openBreakoutRoomsPopUp();
        ok();
        vt.advance(300);
        EXPECT_EQ(slot() && slot()->IsOpen() &&
                      slot()->Type() == PopUpComponent::BROADCAST_CONFIG_POPUP,
                  row.configuration);
        RoomContext::setShowBroadcastConfigAfterMessage(false);
        RoomContext::setBreakoutRoomsActive(false);
    }
}

// The rights notice for a user with a broadcast right: its OK opens the configuration, which
// takes over the notice; the configuration's labels follow whether the user broadcasts, and
// its OK while broadcasting shows the own tile again.
TEST_F(UIControllerTest, RightsNoticeConfigurationLabelsAndTheOwnTile)
{
    RoomContext::setCurrentUser(std::make_shared<UserDTO>(QJsonObject{
        {QStringLiteral("clientId"), QStringLiteral("c-1")},
        {QStringLiteral("isAllowedToBroadcastAudioAndVideo"), true},
    }));
    ui->openPermissionsChangedWindow();
    PopUpComponent *notice = slot();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->OkButtonText(), text("message.configstreaming.title"));
    ok();
    EXPECT_EQ(slot(), notice) << "taken over";
    EXPECT_EQ(title(), text("message.configstreaming.title"));
    EXPECT_EQ(slot()->OkButtonText(), text("message.configstreaming.start"));
    EXPECT_EQ(slot()->CancelButtonText(), text("message.configstreaming.cancel"));
    ui->cleanPopup();
    vt.advance(300);

    // Broadcasting: only whether a stream exists counts, so one made without a connection.
    RoomContext::setCurrentBroadcastStream(std::make_shared<rtmp::NetStream>(nullptr));
    QQuickItem tile;
    StreamingController *streaming = room->streamingController();
    ASSERT_TRUE(streaming);
    streaming->CurrentBroadcastWindow = &tile;
    ui->openBroadcastConfigWindow();
    EXPECT_FALSE(tile.isVisible());
    EXPECT_EQ(slot()->OkButtonText(), text("message.configstreaming.ok"));
    EXPECT_EQ(slot()->CancelButtonText(), text("message.configstreaming.stopStransmision"));
    ok();
    EXPECT_TRUE(tile.isVisible()) << "the configuration's OK shows the own tile again";
    streaming->CurrentBroadcastWindow = nullptr;
    RoomContext::setCurrentBroadcastStream(nullptr);
}

TEST_F(UIControllerTest, TakingOverALoadingConfirmationLeavesUsableButtons)
{
    // A confirmation whose work takes a while: its OK handler does not close the slot.
    int confirmed = 0;
    ui->genericNotificationPopup(
        QStringLiteral("Delete?"), QStringLiteral("text"), QStringLiteral("Delete"),
        [&] { ++confirmed; }, true);
    ok();
    ASSERT_EQ(confirmed, 1);
    ASSERT_TRUE(slot());
    ASSERT_TRUE(slot()->okLoading());
    ASSERT_FALSE(slot()->buttonsEnabled());
    ui->openPermissionsChangedWindow();
    EXPECT_EQ(title(), text("message.permission.title"));
    EXPECT_FALSE(slot()->okLoading());
    EXPECT_TRUE(slot()->buttonsEnabled());
    slot()->okTapped();
    EXPECT_EQ(confirmed, 1) << "the confirmation's action does not run again";
}

TEST_F(UIControllerTest, CleaningTheSlotRemovesThePopUpAtOnce)
{
    ui->openBreakoutRoomsPopUp();
    ui->openIosWarningPopup();
    vt.advance(250);
    QPointer<PopUpComponent> popup = slot();
    ASSERT_TRUE(popup && popup->parentItem() == room.get());
    ui->cleanPopup();
    EXPECT_EQ(slot(), nullptr);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->parentItem(), nullptr) << "no block-out left over the room";
    EXPECT_EQ(popup->queuedSetUps(), 0);
    EXPECT_FALSE(RoomContext::IsShowingPopUp());
}

TEST_F(UIControllerTest, SwipesAreConsumedWhileTheMenuOrAPopUpShows)
{
    RoomContext::setVideosMinWidth(260);
    ui->initializeRoomLayout();
    int reachedRoom = 0;
    room->addEventListener(SwipeGestureEvent::EVENT_GESTURESWIPE, [&](Event &) { ++reachedRoom; });
    const QString before = order() + " " + widths();

    RoomContext::setIsShowingPopUp(true);
    SwipeGestureEvent swipe(-1, 0, QPointF(500, 300));
    video->dispatchEvent(swipe);
    EXPECT_EQ(order() + " " + widths(), before);
    EXPECT_EQ(reachedRoom, 0) << "consumed";
    RoomContext::setIsShowingPopUp(false);

    SwipeGestureEvent again(-1, 0, QPointF(500, 300));
    video->dispatchEvent(again);
    EXPECT_EQ(room->centerWindow(), board);
    EXPECT_EQ(reachedRoom, 1) << "travels on to the room view";

    // From an edge strip too.
    vt.advance(400);
    SwipeGestureEvent fromStrip(1, 0, QPointF(10, 300));
    left->dispatchEvent(fromStrip);
    EXPECT_EQ(room->centerWindow(), video);
}

// Phone or tablet has one answer, the room's: with no device profile yet the video window
// takes the phone's look like the rest of the room.
TEST_F(UIControllerTest, WithoutADeviceProfileTheVideoWindowTakesThePhoneLook)
{
    ui->initializeRoomLayout();
    EXPECT_EQ(video->skinState(), StreammingWindow::STATE_VERTICAL) << "the tablet's look";
    RoomContext::setCurrentDeviceProperties(nullptr);
    ASSERT_TRUE(RoomContext::usesPhoneLayout());
    ui->initializeRoomLayout();
    EXPECT_EQ(video->skinState(), StreammingWindow::STATE_HORIZONTAL);
}

TEST_F(UIControllerTest, KeepsTheDeviceAwakeUntilTheRoomIsLeft)
{
    ui->initializeRoomLayout();
    EXPECT_EQ(awake, QStringList{"on"});
    ui->initializeRoomLayout();
    EXPECT_EQ(awake, QStringList{"on"});
    room->notifySuccessExitRoom(QString());
    EXPECT_EQ(awake, (QStringList{"on", "off"}));
    ui->initializeRoomLayout();
    room->notifyExitRoomDueError(QStringLiteral("gone"));
    EXPECT_EQ(awake, (QStringList{"on", "off", "on", "off"}));
}

TEST_F(UIControllerTest, TheTeachersRightsPanelGivesTheFloor)
{
    FakeConnectionFactory connections;
    openMainGateway(connections);

    ParticipantRow picked;
    picked.clientId = QStringLiteral("c-42");
    picked.isAllowedToBroadcastAudioAndVideo = true;
    picked.isAllowedToPublicChat = false;
    parts.permissions->initializeOptions(picked);
    parts.permissions->toggleTapped(PermissionsOptionsComponent::AudioAndVideo);
    parts.permissions->toggleTapped(PermissionsOptionsComponent::Whiteboard);
    parts.permissions->applyTapped();
    // Audio and video, and audio only, each in its own place.
    parts.permissions->toggleTapped(PermissionsOptionsComponent::AudioAndVideo);
    parts.permissions->toggleTapped(PermissionsOptionsComponent::Whiteboard);
    parts.permissions->applyTapped();
    parts.permissions->toggleTapped(PermissionsOptionsComponent::AudioAndVideo);
    parts.permissions->toggleTapped(PermissionsOptionsComponent::AudioOnly);
    parts.permissions->toggleTapped(PermissionsOptionsComponent::PublicChat);
    parts.permissions->applyTapped();

    QStringList sent;
    for (const auto &call : connections.lastRecord().calls) {
        if (call.method != QLatin1String("conference.giveFloor"))
            continue;
        QStringList args;
        for (const amf::Value &a : call.args)
            args << (a.isBool() ? (a.toBool() ? "true" : "false") : a.toString());
        sent << args.join(',');
    }
    // Client id, audio and video, audio only, whiteboard, public chat; not the present rights.
    EXPECT_EQ(sent, (QStringList{"c-42,false,false,true,false", "c-42,true,false,false,false",
                                 "c-42,false,true,false,true"}));
    ZymGateway::Instance().close();
}

TEST_F(UIControllerTest, BoardOptionsAndBack)
{
    int otherListener = 0;
    parts.options->addEventListener(QStringLiteral("showMultipleWhiteboards"),
                                    [&](Event &) { ++otherListener; });
    // The menu's entries act for a writer, once the menu has folded.
    RoomContext::setCurrentUser(std::make_shared<UserDTO>(QJsonObject{
        {QStringLiteral("clientId"), QStringLiteral("c-1")},
        {QStringLiteral("isAllowedToWriteInWhiteboard"), true},
    }));
    RoomContext::setAllowUseMultipleWhiteboards(true);
    parts.options->boardSelectionChosen();
    vt.advance(1000);
    EXPECT_TRUE(RoomContext::WhiteboardSelectionVisible());
    EXPECT_EQ(otherListener, 0) << "the event is stopped";
    parts.options->documentListChosen();
    vt.advance(1000);
    EXPECT_TRUE(RoomContext::ShowDocumentsList());
    RoomContext::setShowStrokesEditor(true);

    // "goBackMenu" from any of the three clears all three flags, and goes no further.
    int reachedRoom = 0;
    room->addEventListener(GoBackMenuEvent::EVENT_GOBACKMENU, [&](Event &) { ++reachedRoom; });
    for (UiItem *from : {static_cast<UiItem *>(board), static_cast<UiItem *>(parts.documents),
                         static_cast<UiItem *>(parts.selection)}) {
        RoomContext::setWhiteboardSelectionVisible(true);
        RoomContext::setShowDocumentsList(true);
        RoomContext::setShowStrokesEditor(true);
        from->dispatchEvent(GoBackMenuEvent());
        EXPECT_FALSE(RoomContext::WhiteboardSelectionVisible()) << from->objectName().toStdString();
        EXPECT_FALSE(RoomContext::ShowDocumentsList());
        EXPECT_FALSE(RoomContext::ShowStrokesEditor());
    }
    EXPECT_EQ(reachedRoom, 0);
}
