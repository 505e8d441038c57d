#include "chat/chatcontroller.h"
#include "chat/chatwindow.h"
#include "gateway/entities/participantuserdto.h"
#include "gateway/entities/userdto.h"
#include "gateway/gateways/chatgateway.h"
#include "gateway/gateways/connectionparameters.h"
#include "gateway/gateways/documentsgateway.h"
#include "gateway/gateways/streaminggateway.h"
#include "gateway/gateways/whiteboardgateway.h"
#include "gateway/gateways/zymgateway.h"
#include "people/breakoutroomscontroller.h"
#include "people/participantscontroller.h"
#include "people/participantslistwindow.h"
#include "people/pollscontroller.h"
#include "people/pollvotingwindow.h"
#include "platform/time/virtualtime.h"
#include "room/components/edgestrip.h"
#include "room/components/roomcomponent.h"
#include "room/context/roomcontext.h"
#include "room/controllers/roomcontroller.h"
#include "room/events/changewallpaperevent.h"
#include "room/events/displaynamemissingevent.h"
#include "room/events/exitroomdueerrorevent.h"
#include "room/events/successexitroomevent.h"
#include "shell/properties/tabletproperties.h"
#include "streaming/streamingcontroller.h"
#include "streaming/streammingwindow.h"
#include "support/barepart.h"
#include "whiteboard/documentscontroller.h"
#include "whiteboard/showstrokeseditorevent.h"
#include "whiteboard/strokeseditortopbar.h"
#include "whiteboard/whiteboardcontroller.h"
#include "whiteboard/whiteboardoptionscomponent.h"
#include "whiteboard/whiteboardwindow.h"

#include "shell/commons/commonuistyles.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>

using namespace vz;

namespace {

std::shared_ptr<ConnectionParameters> params(const QString &token)
{
    return std::make_shared<ConnectionParameters>(
        QStringLiteral("media.example.test"), QStringLiteral("app"), QStringLiteral("en-US"),
        QStringLiteral("ext"), QStringLiteral("inst"), QStringLiteral("event"),
        QStringLiteral("Zez"), token);
}

// A bare room view with the parts a skin declares, made in a scrambled order.
class RoomViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RoomContext::resetForTesting();
        room = std::make_unique<RoomComponent>();
        room->setSize(QSizeF(1024, 768));
        pollVoting = part<PollVotingWindow>("pollVotingWindow");
        menu = part<MainMenuWindow>("mainMenuWindow");
        part<QQuickItem>("titleRow", menu)->setHeight(60);
        part<QQuickItem>("notifications", menu)->setSize(QSizeF(400, 40));
        container = part<QQuickItem>("windowsContainer");
        chat = part<ChatWindow>("chatWindow", container);
        video = part<StreammingWindow>("videoWindow", container);
        board = part<WhiteboardWindow>("whiteboardWindow", container);
        right = part<EdgeStrip>("swapHandlerRightView");
        left = part<EdgeStrip>("swapHandlerLeftView");
        participants = part<ParticipantsListWindow>("participantsListWindow");
        blackOut = part<QQuickItem>("mainMenuBlackOut");
        recording = part<RecordingComponent>("recordingComponent");
        addParts();
        room->completeBare();
    }
    // Further parts of a variant of the fixture, made before the room completes.
    virtual void addParts() {}

    template <class T> T *part(const char *name, QQuickItem *parent = nullptr)
    {
        return test::barePart<T>(parent ? parent : room.get(), name);
    }

    VirtualTime vt{1};
    std::unique_ptr<RoomComponent> room;
    QQuickItem *container = nullptr;
    QQuickItem *pollVoting = nullptr;
    QQuickItem *blackOut = nullptr;
    MainMenuWindow *menu = nullptr;
    ChatWindow *chat = nullptr;
    StreammingWindow *video = nullptr;
    WhiteboardWindow *board = nullptr;
    EdgeStrip *left = nullptr;
    EdgeStrip *right = nullptr;
    ParticipantsListWindow *participants = nullptr;
    RecordingComponent *recording = nullptr;
};

} // namespace

TEST_F(RoomViewTest, GetTokenFollowsTheConnectionParameters)
{
    EXPECT_EQ(room->getToken(), "") << "before any join";
    RoomContext::setConnectionParams(params(QStringLiteral("tok-123")));
    EXPECT_EQ(room->getToken(), "tok-123");
    RoomContext::setConnectionParams(params(QString()));
    EXPECT_EQ(room->getToken(), "");
    EXPECT_FALSE(room->getToken().isNull());
    RoomContext::setConnectionParams(params(QStringLiteral("tok-456")));
    RoomContext::clearRoomContext();
    EXPECT_EQ(room->getToken(), "") << "after a room was left";
}

TEST_F(RoomViewTest, ReportsAreRaisedSynchronouslyOnTheRoomView)
{
    // A dispatcher above the room view must hear nothing: the reports do not bubble.
    auto *host = new RoomComponent;
    QStringList above;
    host->addEventListener(RoomEvent::EVENT_CONNECTINGTOROOM, [&](Event &) { above << "x"; });
    room->setParentItem(host);

    QStringList log;
    const QStringList types{RoomEvent::EVENT_CONNECTINGTOROOM,
                            RoomEvent::EVENT_SUCCESSENTERROOM,
                            RoomEvent::EVENT_LEAVINGROOM,
                            RoomEvent::EVENT_SUCCESSEXITROOM,
                            RoomEvent::EVENT_EXITROOMDUEERROR,
                            RoomEvent::EVENT_CANTCONNECTTOROOM,
                            RoomEvent::EVENT_CHANGEWALLPAPER,
                            RoomEvent::EVENT_DISPLAYNAMEMISSING,
                            RoomEvent::EVENT_CONNECTIONPARAMETERSERROR};
    for (const QString &type : types) {
        room->addEventListener(type, [&log, type](Event &e) {
            QString entry = type;
            if (auto *exit = dynamic_cast<SuccessExitRoomEvent *>(&e))
                entry += ":" + exit->SurveyURL();
            if (auto *error = dynamic_cast<ExitRoomDueErrorEvent *>(&e))
                entry += ":" + error->Message();
            if (auto *wallpaper = dynamic_cast<ChangeWallpaperEvent *>(&e))
                entry +=
                    wallpaper->WallpaperURL().isNull() ? ":none" : ":" + wallpaper->WallpaperURL();
            if (auto *missing = dynamic_cast<DisplayNameMissingEvent *>(&e))
                entry += ":" + missing->ConnectionParams()->Token();
            log << entry;
        });
    }

    room->notifyConnectingToRoom();
    EXPECT_EQ(log.size(), 1) << "the listener has run when the call returns";
    room->notifyRoomEntered();
    room->notifyLeavingRoom();
    room->notifySuccessExitRoom(QStringLiteral("https://example.test/after"));
    room->notifyExitRoomDueError(QStringLiteral("lost"));
    room->notifyCantConnectToRoom();
    room->setWallpaper(QString());
    room->notifyDisplayNameMissing(params(QStringLiteral("t1")));
    room->notifyConnectionParametersError();

    EXPECT_EQ(log,
              QStringList({"connectingToRoom", "successEnterRoom", "leavingRoom",
                           "successExitRoom:https://example.test/after", "exitRoomDueError:lost",
                           "cantConnectToRoom", "changeWallpaper:none", "displayNameMissing:t1",
                           "connectionParametersErrorEvent"}));
    EXPECT_TRUE(above.isEmpty());
    room->setParentItem(nullptr);
    delete host;
}

TEST_F(RoomViewTest, FacadeStoresTheDeviceProfileAndPassesTheLogo)
{
    TabletProperties tablet;
    room->setDeviceProperties(&tablet);
    EXPECT_EQ(RoomContext::CurrentDeviceProperties(), &tablet);
    room->setLogo(QStringLiteral("https://example.test/logo.png"));
    EXPECT_EQ(menu->logoSource(), QUrl("https://example.test/logo.png"));
    RoomContext::setCurrentDeviceProperties(nullptr);
}

TEST_F(RoomViewTest, PartsStackInTheRoomsOrder)
{
    const QList<QQuickItem *> expected{container, left, right,        recording,
                                       blackOut,  menu, participants, pollVoting};
    ASSERT_EQ(room->stackedParts(), expected) << "the scrambled parts, in the room's order";
    for (int i = 1; i < expected.size(); ++i)
        EXPECT_LT(expected[i - 1]->z(), expected[i]->z())
            << expected[i]->objectName().toStdString();
}

TEST_F(RoomViewTest, EdgeStripsWidenWhilePressedAndReturnOnEveryRelease)
{
    const qreal rest = 6 * 10;
    EXPECT_EQ(left->position(), QPointF(0, 0));
    EXPECT_EQ(left->size(), QSizeF(rest, 768));
    EXPECT_EQ(right->position(), QPointF(1024 - rest, 0));
    EXPECT_EQ(right->width(), rest);

    right->pointerDown();
    EXPECT_EQ(right->position(), QPointF(0, 0));
    EXPECT_EQ(right->width(), 1024);
    right->pointerReleased();
    EXPECT_EQ(right->position(), QPointF(1024 - rest, 0));
    EXPECT_EQ(right->width(), rest);

    left->pointerDown();
    EXPECT_EQ(left->width(), 1024);
    left->pointerReleased();
    EXPECT_EQ(left->width(), rest);

    // The room follows its size.
    room->setSize(QSizeF(390, 844));
    EXPECT_EQ(room->screenWidth(), 390);
    EXPECT_EQ(right->position(), QPointF(390 - rest, 0));
    EXPECT_EQ(right->height(), 844);
}

// Start-up sizes the styles after the room view is made: the strips follow the spacing then
// in force, not the default one they were first laid out with.
TEST_F(RoomViewTest, EdgeStripsFollowTheSpacingSetAfterTheRoomIsMade)
{
    CommonUIStyles *styles = CommonUIStyles::Instance();
    const qreal before = styles->BaseElementSpacing();
    styles->setBaseElementSpacing(4);
    ASSERT_EQ(styles->BaseContainerPadding(), 4);
    EXPECT_EQ(left->size(), QSizeF(24, 768));
    EXPECT_EQ(right->position(), QPointF(1024 - 24, 0));
    EXPECT_EQ(right->width(), 24);
    right->pointerDown();
    right->pointerReleased();
    EXPECT_EQ(right->width(), 24);
    styles->setBaseElementSpacing(before);
    EXPECT_EQ(left->width(), 6 * before);
}

TEST_F(RoomViewTest, TheRoomControllerMadeTheFeatureControllersInOrder)
{
    ASSERT_NE(room->roomController(), nullptr);
    const QList<QObject *> made{static_cast<QObject *>(room->streamingController()),
                                static_cast<QObject *>(room->whiteboardController()),
                                static_cast<QObject *>(room->breakoutRoomsController()),
                                static_cast<QObject *>(room->pollsController()),
                                static_cast<QObject *>(room->chatController()),
                                static_cast<QObject *>(room->documentsController()),
                                static_cast<QObject *>(room->participantsController())};
    QList<QObject *> children;
    for (QObject *child : room->children()) {
        if (made.contains(child))
            children << child;
    }
    EXPECT_EQ(children, made) << "made in the order streaming ... participants";
    for (QObject *controller : made)
        EXPECT_EQ(static_cast<BaseController *>(controller)->room, room.get());
}

TEST_F(RoomViewTest, ChatAndDocumentBadgesFollowTheWindowsFocus)
{
    ChatController *chatController = room->chatController();
    chat->setIsOnFocus(true);
    chatController->setUnreadMessages(true);
    chat->setIsOnFocus(false);
    EXPECT_TRUE(menu->existsChatNotification()) << "unread and the window lost the focus";
    chat->setIsOnFocus(true);
    EXPECT_FALSE(chatController->unreadMessages());
    vt.advance(300);
    VirtualTime::flushPosted();
    EXPECT_FALSE(menu->existsChatNotification());

    WhiteboardController *boards = room->whiteboardController();
    boards->setUnviewedDocuments(true);
    board->setIsOnFocus(true);
    EXPECT_FALSE(boards->unviewedDocuments()) << "focus gained: the mark is cleared";
    boards->setUnviewedDocuments(true);
    board->setIsOnFocus(false);
    EXPECT_TRUE(menu->existsDocumentNotification());
}

// With the board options menu: its edit-strokes entry opens the editor for a writer.
class RoomWithBoardMenuTest : public RoomViewTest {
protected:
    void addParts() override
    {
        options = part<WhiteboardOptionsComponent>("whiteboardOptions");
        topbar = part<StrokesEditorTopbar>("strokesEditorTopbar", board);
        topbar->setVisible(false);
    }
    WhiteboardOptionsComponent *options = nullptr;
    StrokesEditorTopbar *topbar = nullptr;
};

TEST_F(RoomWithBoardMenuTest, TheEditStrokesEntryOpensTheEditorForAWriterOnly)
{
    for (const bool writer : {false, true}) {
        RoomContext::setCurrentUser(std::make_shared<UserDTO>(QJsonObject{
            {QStringLiteral("clientId"), QStringLiteral("c-1")},
            {QStringLiteral("isAllowedToWriteInWhiteboard"), writer},
        }));
        int reachedOthers = 0;
        const ListenerId later = options->addEventListener(
            ShowStrokesEditorEvent::EVENT_SHOWSTROKESEDITOR, [&](Event &) { ++reachedOthers; });
        options->dispatchEvent(ShowStrokesEditorEvent());
        options->removeEventListener(later);
        EXPECT_EQ(RoomContext::ShowStrokesEditor(), writer);
        EXPECT_EQ(board->isEditorShown(), writer);
        EXPECT_EQ(topbar->isVisible(), writer);
        EXPECT_EQ(reachedOthers, 0) << "the board manager stops it";
    }
}

TEST_F(RoomViewTest, CleanUpOperationsResetTheirState)
{
    RoomContext::setWhiteboardLoading(2, true);
    room->whiteboardController()->clearAllWhiteboards();
    EXPECT_EQ(RoomContext::CurrentWhiteboardLoadingDocument(),
              QList<bool>({false, false, false, false}));
    for (const QString &id : RoomContext::WhiteboardIds()) {
        EXPECT_EQ(room->whiteboardController()->board(id).scale, 1);
        EXPECT_FALSE(board->boardMessage(id).isEmpty()) << id.toStdString();
    }

    chat->setPublicChatSwitchShown(false);
    room->chatController()->setUnreadMessages(true);
    room->chatController()->clearChatStatus();
    EXPECT_TRUE(chat->publicChatSwitchShown());
    EXPECT_FALSE(room->chatController()->unreadMessages());

    for (const char *id : {"a", "b"}) {
        ParticipantUserDTO participant(QJsonObject{{QStringLiteral("clientId"), id}});
        participants->addParticipant(participant);
    }
    participants->setSelectedIndex(1);
    ASSERT_EQ(participants->selectedClientId(), "b");
    room->participantsController()->clearParticipantsList();
    EXPECT_EQ(participants->rows()->rowCount(), 0);
    EXPECT_EQ(participants->selectedIndex(), -1);
}

TEST_F(RoomViewTest, ParticipantListOpensAndClosesWithItsEffect)
{
    participants->setVisible(false);
    room->participantsController()->openParticipantsList();
    EXPECT_TRUE(participants->isVisible());
    EXPECT_FALSE(participants->IsChatSelectionModeActive());
    EXPECT_TRUE(RoomContext::ShowingParticipantsList());
    participants->addParticipant(ParticipantUserDTO(QJsonObject{{"clientId", "a"}}));
    participants->setSelectedIndex(0);
    ASSERT_EQ(participants->selectedIndex(), 0);
    room->participantsController()->closeParticipantsList();
    EXPECT_TRUE(RoomContext::ShowingParticipantsList()) << "until the close effect ends";
    vt.advance(250);
    EXPECT_FALSE(RoomContext::ShowingParticipantsList());
    EXPECT_EQ(participants->selectedIndex(), -1);
    EXPECT_FALSE(participants->isVisible());
}

TEST_F(RoomViewTest, PreviousPollsAreCountedForParticipantsOnly)
{
    struct Row {
        const char *role;
        QJsonObject user;
        int asked;
        int expected;
    };
    const Row rows[] = {
        {"student", {{"isStudent", true}}, 3, 3},
        {"teacher", {{"isTeacher", true}}, 3, 0},
        {"admin", {{"isAdmin", true}}, 3, 0},
        {"negative count", {{"isStudent", true}}, -4, 0},
        {"absurd count", {{"isStudent", true}}, 1 << 30, PollsController::MaxPreviousPolls},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.role);
        RoomContext::setPolls({});
        RoomContext::setCurrentUser(std::make_shared<UserDTO>(row.user));
        room->pollsController()->updatePreviousPollsIndexes(row.asked);
        EXPECT_EQ(RoomContext::Polls().size(), row.expected);
    }
    RoomContext::setCurrentUser(nullptr);
    room->pollsController()->updatePreviousPollsIndexes(2);
    EXPECT_EQ(RoomContext::Polls().size(), PollsController::MaxPreviousPolls)
        << "without a current user nothing changes";
}

TEST_F(RoomViewTest, StreamingInitializeSizesTilesAndSetsTheVideoWindowsState)
{
    // 1024 x 768, a 60 px title row, p = s = 10 and 4/3.
    room->streamingController()->initialize(false);
    EXPECT_NEAR(RoomContext::VideosMaxWidth(), 301.33, 0.01);
    EXPECT_NEAR(RoomContext::VideosMaxHeight(), 226, 0.01);
    EXPECT_NEAR(RoomContext::VideosMinWidth(), 221, 0.01);
    EXPECT_NEAR(RoomContext::VideosMinHeight(), 165.75, 0.01);
    EXPECT_EQ(video->skinState(), "vertical");

    room->streamingController()->initialize(true);
    EXPECT_EQ(video->skinState(), "horizontal");
    video->dispatchEvent(StreammingWindow::EVENT_MINIMIZE);
    EXPECT_EQ(video->skinState(), "vertical");
    video->dispatchEvent(StreammingWindow::EVENT_MAXIMIZE);
    EXPECT_EQ(video->skinState(), "horizontal");

    room->streamingController()->muteVideoBroadcast(true);
    EXPECT_TRUE(RoomContext::VideoBroadcastMuted());
    room->streamingController()->stopBroadcasting(); // not broadcasting: nothing happens
    EXPECT_EQ(RoomContext::CurrentPlayingVideosCount(), 0);
}

TEST_F(RoomViewTest, ControllersReachTheProcessWideGateways)
{
    EXPECT_EQ(&BaseController::ZymProxy(), &ZymGateway::Instance());
    EXPECT_EQ(&BaseController::StreamingProxy(), &StreamingGateway::Instance());
    EXPECT_EQ(&BaseController::DocumentsProxy(), &DocumentsGateway::Instance());
    EXPECT_EQ(&BaseController::WhiteboardProxy(), &WhiteboardGateway::Instance());
    EXPECT_EQ(&BaseController::ChatProxy(), &ChatGateway::Instance());

    // The streaming controller stored the own description's constant values at construction.
    const amf::Value description = StreamingGateway::Instance().ownStreamDescription();
    EXPECT_DOUBLE_EQ(description.get("cameraBandwidthKbps").toNumber(), 97.6);
    EXPECT_DOUBLE_EQ(description.get("micBandwidthKbps").toNumber(), 22);
    EXPECT_FALSE(description.get("muted").toBool());
}
