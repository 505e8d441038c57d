// The chat's skinned views offscreen at a phone size and a tablet size: the public tab with own
// lines pending, failed and arrived, others' lines and a highlighted line; the private tab with
// its tiles and counters; an entered conversation. Images go to build/artifacts.
#include "chat/chatlinesmodel.h"
#include "chat/chatselectorcomponent.h"
#include "chat/chatwindow.h"
#include "chat/privatechatroomscomponent.h"
#include "gateway/entities/chatconversationdto.h"
#include "gateway/entities/messagedto.h"
#include "gateway/entities/participantuserdto.h"
#include "gateway/entities/userdto.h"
#include "platform/time/virtualtime.h"
#include "platform/ui/viewfactory.h"
#include "room/context/roomcontext.h"
#include "shell/properties/phoneproperties.h"
#include "shell/properties/tabletproperties.h"
#include "support/offscreenview.h"
#include "support/viewstyles.h"

#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

using namespace vz;
using vz::test::kViewDevices;
using vz::test::sceneRect;
using vz::test::ViewDevice;

namespace {

// A label that interpreted rich text would turn this into bold text and try to load the image. The
// public tab test looks for the exact string in a plain text label.
const QString kMarkup = QStringLiteral(R"(<b>x</b><img src="http://127.0.0.1/x.png">)");

// Walks the item tree depth first and keeps going below a match. isVisible is the effective
// visibility in Qt Quick, so an item under a hidden parent is left out even when its own flag is
// set.
void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &out)
{
    if (item->objectName() == name && item->isVisible())
        out << item;
    for (QQuickItem *child : item->childItems())
        collect(child, name, out);
}

QList<QQuickItem *> visibleItems(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> out;
    collect(root, name, out);
    return out;
}

// Fills in just the fields that these tests need; the index is the row that the line is meant to
// take.
MessageDTO message(const QString &from, const QString &name, const QString &text, int index)
{
    MessageDTO m;
    m.userFromClientId = from;
    m.userFromDisplayName = name;
    m.text = text;
    m.messageIndex = index;
    return m;
}

class ChatViewsTest : public ::testing::TestWithParam<ViewDevice> {
protected:
    void SetUp() override
    {
        const ViewDevice &d = GetParam();
        RoomContext::resetForTesting();
        // The casts give both branches the same type, which the conditional operator needs, as
        // neither class converts to the other.
        profile.reset(d.phone ? static_cast<DeviceProperties *>(new PhoneProperties)
                              : static_cast<DeviceProperties *>(new TabletProperties));
        // The context gets a plain pointer while profile keeps the ownership, so TearDown has to
        // clear it before the member is destroyed.
        RoomContext::setCurrentDeviceProperties(profile.get());
        // The styles depend on the device and its size and are applied before the view is created,
        // so its first layout already uses them.
        test::applyStartupStyles(*profile, d.size);
        RoomContext::setCurrentUser(std::make_shared<UserDTO>(
            QJsonObject{{QStringLiteral("clientId"), QStringLiteral("me")},
                        {QStringLiteral("firstName"), QStringLiteral("Zor")},
                        {QStringLiteral("lastName"), QStringLiteral("Deru")},
                        {QStringLiteral("isTeacher"), true}}));
        // Only "tea" is in the roster. The lines from "stu" therefore come from somebody the
        // roster does not know, and take their name from the message itself.
        RoomContext::ParticipantMap roster;
        roster.insert(QStringLiteral("tea"),
                      std::make_shared<ParticipantUserDTO>(
                          QJsonObject{{QStringLiteral("clientId"), QStringLiteral("tea")},
                                      {QStringLiteral("firstName"), QStringLiteral("Ama")},
                                      {QStringLiteral("lastName"), QStringLiteral("Teo")},
                                      {QStringLiteral("isTeacher"), true}}));
        RoomContext::setCurrentUsers(roster);
        ASSERT_TRUE(test::showWindow(window, d, QColor(0x59, 0x59, 0x5B)));
        chat = factory->create<ChatWindow>(QStringLiteral("Vantrelzym.Chat.Skins"),
                                           QStringLiteral("ChatWindow"), {}, window.contentItem());
        ASSERT_NE(chat, nullptr) << factory->errorString().toStdString();
        chat->setSize(QSizeF(d.size.width(), d.size.height() - 60));
        chat->setIsOnFocus(true);
    }
    void TearDown() override
    {
        // The view goes first, while the styles, the device properties and the engine it was
        // created with still exist. Deleting a null pointer is harmless, so this also holds when
        // SetUp stopped early.
        delete chat;
        test::resetStyles();
        RoomContext::setCurrentDeviceProperties(nullptr);
        RoomContext::resetForTesting();
    }

    // Lets the input bar's show and hide run to their end first.
    QImage grab(const QString &what)
    {
        // Time is virtual, so the animations move only when the clock is advanced. The window is
        // then settled before the picture is taken.
        vt.advance(400);
        test::settleWindow(vt, window);
        return test::grabWindow(vt, window, what, GetParam());
    }

    VirtualTime vt{16};
    std::unique_ptr<DeviceProperties> profile;
    QQmlEngine engine;
    QQuickWindow window;
    // Built from the engine, so it has to be declared after it: members are initialised in the
    // order of their declaration.
    ViewFactory *factory = ViewFactory::forEngine(&engine);
    ChatWindow *chat = nullptr;
};

} // namespace

TEST_P(ChatViewsTest, PublicTabWithEveryKindOfLine)
{
    ASSERT_NE(chat->partItem(QStringLiteral("noPublicMessagesGroup")), nullptr);
    // The hint for an empty list shows before the first line and has to be gone once lines are
    // there, which is checked further down.
    EXPECT_TRUE(chat->partItem(QStringLiteral("noPublicMessagesGroup"))->isVisible());
    chat->addNewPublicMessage(message(QStringLiteral("tea"), QStringLiteral("Ama Teo"),
                                      QStringLiteral("Welcome, everyone."), 0));
    // The extra flag makes this the highlighted line among those of the others.
    chat->addNewPublicMessage(message(QStringLiteral("tea"), QStringLiteral("Ama Teo"),
                                      QStringLiteral("A message to every breakout room."), 1),
                              true);
    // With no blank in the text, wrapping at word ends alone would let it run out of the list; the
    // check on each label's right edge below would catch that.
    chat->addNewPublicMessage(
        message(QStringLiteral("stu"), QStringLiteral("Ben Sol"),
                QStringLiteral("averyveryverylonglinewithoutanyblankthatmustwrapanywhere") +
                    QString(120, QLatin1Char('z')),
                2));
    chat->addNewPublicMessage(
        message(QStringLiteral("stu"), QStringLiteral("Ben Sol"), kMarkup, 3));
    chat->setInputText(QStringLiteral("This one arrived"));
    chat->sendMessage();
    // Four lines from others hold rows 0 to 3, so the own line is row 4, and the echo has to carry
    // that index to confirm it.
    chat->notifyPublicChatArrived(
        message(QStringLiteral("me"), QString(), QStringLiteral("This one arrived"), 4));
    chat->setInputText(QStringLiteral("This one failed"));
    chat->sendMessage();
    // The whole delivery timeout passes for the second own line, which fails. The first is already
    // confirmed and keeps its state. The third is sent afterwards, so its time starts now and it
    // is still pending in the picture.
    vt.advance(ChatWindow::DeliveryTimeoutMs);
    chat->setInputText(QStringLiteral("Still on its way"));
    chat->sendMessage();
    test::settleWindow(vt, window);
    const QImage image = grab(QStringLiteral("chat-public"));

    EXPECT_FALSE(chat->partItem(QStringLiteral("noPublicMessagesGroup"))->isVisible());
    QQuickItem *list = chat->partItem(QStringLiteral("chatMessagesList"));
    ASSERT_NE(list, nullptr);
    const QRectF listRect = sceneRect(list);

    // The list stands at its trailing edge: the newest line is the lowest and fully in view.
    QList<QQuickItem *> bubbles = visibleItems(list, QStringLiteral("chatMessageSkin"));
    ASSERT_FALSE(bubbles.isEmpty());
    // The order of the child items need not be their order on the screen, so the newest line is
    // found by its position.
    QQuickItem *lowest = bubbles.first();
    for (QQuickItem *b : bubbles) {
        if (sceneRect(b).bottom() > sceneRect(lowest).bottom())
            lowest = b;
    }
    EXPECT_LE(sceneRect(lowest).bottom(), listRect.bottom() + 1);
    // The lowest bubble has to end within two of its own heights from the list's bottom. With a
    // list ending at 700 and a bubble 50 high, its bottom must lie above 600 and at most at 701.
    EXPECT_GT(sceneRect(lowest).bottom(), listRect.bottom() - sceneRect(lowest).height() * 2);
    EXPECT_GT(sceneRect(lowest).center().x(), listRect.center().x()) << "own line on the right";

    // Markup and links are shown as the text they are.
    bool markupShown = false;
    // The labels are searched for the exact markup string: had it been altered or stripped,
    // markupShown would stay false.
    for (QQuickItem *label : visibleItems(list, QStringLiteral("lblMessage"))) {
        if (label->property("text").toString() == kMarkup) {
            markupShown = true;
            EXPECT_EQ(label->property("textFormat").toInt(), Qt::PlainText);
        }
        EXPECT_LE(sceneRect(label).right(), listRect.right() + 1) << "long lines wrap";
    }
    EXPECT_TRUE(markupShown);

    // The own bubble and its tail, out of the bubble's right side, in the own colour.
    const QRectF own = sceneRect(lowest);
    const QColor ownColour(QRgb(0xFFCC66));
    // Three sample points around the lower right corner. For a bubble ending at (300, 500), edge
    // is (298, 486) inside it, tip is (308, 486) outside at the height of the tail, and beyond is
    // (308, 470), outside and above the tail. The tip must match the bubble's colour and beyond
    // must differ from it.
    const QPoint edge(qRound(own.right() - 2), qRound(own.bottom() - 14));
    const QPoint tip(qRound(own.right() + 8), qRound(own.bottom() - 14));
    const QPoint beyond(qRound(own.right() + 8), qRound(own.bottom() - 30));
    EXPECT_LE(test::colourDistance(image.pixelColor(tip), image.pixelColor(edge)), 6)
        << "tail at " << tip.x() << "," << tip.y();
    EXPECT_GT(test::colourDistance(image.pixelColor(beyond), image.pixelColor(edge)), 6)
        << "nothing above the tail";
    // The lowest bubble is the pending line, so the tolerance is 60 here against 6 for the tail:
    // fading moves its colour away from the full one.
    EXPECT_LE(test::colourDistance(image.pixelColor(edge).toRgb(), ownColour), 60)
        << "a pending line is drawn faded";

    QList<QQuickItem *> states = visibleItems(list, QStringLiteral("lblState"));
    // Five of the seven lines are confirmed or from others, and one is pending; none of these
    // shows a state label.
    EXPECT_EQ(states.size(), 1) << "one failed line says so";
}

TEST_P(ChatViewsTest, PrivateTabWithTilesAndAnEnteredConversation)
{
    PrivateChatRoomsComponent *rooms = chat->privateChatsRooms();
    ASSERT_NE(rooms, nullptr);
    // A bare part would hang directly on the chat window, while the skin's own sits deeper in its
    // item tree.
    ASSERT_EQ(rooms->parentItem() != chat, true) << "the skin's part, not a bare one";
    // Conversation 7 is opened first and 8 second, and the three lines go to 8 alone. Its tile
    // must then stand above 7 and be the one with a counter.
    chat->addNewPrivateChatRoom(7, QStringLiteral("tea"), QStringLiteral("Ama Teo"));
    chat->addNewPrivateChatRoom(8, QStringLiteral("stu"), QStringLiteral("Ben Sol"));
    for (int i = 0; i < 3; ++i) {
        ChatConversationDTO line;
        line.Id = 8;
        line.FromClientId = QStringLiteral("stu");
        line.Text = QStringLiteral("Are you there? %1").arg(i);
        line.MessageIndex = i;
        chat->addNewPrivateMessage(line, QStringLiteral("Ben Sol"));
    }
    chat->selector()->tapPrivateChatTab();
    test::settleWindow(vt, window);
    grab(QStringLiteral("chat-private"));
    QList<QQuickItem *> names = visibleItems(rooms, QStringLiteral("lblUserName"));
    ASSERT_EQ(names.size(), 2);
    EXPECT_LT(sceneRect(names[0]).top(), sceneRect(names[1]).top());
    QStringList shown;
    for (QQuickItem *n : names)
        shown << n->property("text").toString();
    // Puts the texts in order of height on the screen before comparing: if the first item found
    // stood lower, the two would be swapped.
    const QStringList topFirst = sceneRect(names[0]).top() < sceneRect(names[1]).top()
                                     ? shown
                                     : QStringList{shown[1], shown[0]};
    EXPECT_EQ(topFirst, QStringList({"Ben Sol", "Ama Teo"})) << "the tile with lines on top";
    QList<QQuickItem *> counts = visibleItems(rooms, QStringLiteral("lblUnreadMessages"));
    // Tile 7 has no unread lines and so hides its counter. The visible one belongs to conversation
    // 8 and counts the three lines from the loop.
    ASSERT_EQ(counts.size(), 1);
    EXPECT_EQ(counts[0]->property("text").toString(), "3");

    chat->enterNewPrivateChatRoom(8, QStringLiteral("Ben Sol"));
    chat->setInputText(QStringLiteral("Yes, here."));
    chat->sendMessage();
    test::settleWindow(vt, window);
    grab(QStringLiteral("chat-conversation"));
    QQuickItem *title = chat->partItem(QStringLiteral("privateChatTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(title->property("text").toString(), "Ben Sol");
    // The public tab has a list under the same part name, so this one is asked of the rooms
    // component and not of the chat window.
    QQuickItem *conversation = rooms->partItem(QStringLiteral("chatMessagesList"));
    ASSERT_NE(conversation, nullptr);
    EXPECT_TRUE(conversation->isVisible());
    // Three lines from Ben Sol and the reply just sent, which is shown without waiting for an
    // echo.
    EXPECT_EQ(visibleItems(conversation, QStringLiteral("chatMessageSkin")).size(), 4);
    QQuickItem *bar = chat->partItem(QStringLiteral("sendChatMessageContainer"));
    EXPECT_TRUE(bar->isVisible());

    chat->selector()->tapGoBackToList();
    // The bar fades out by animation, so the clock has to move before its opacity reaches 0.
    vt.advance(400);
    EXPECT_EQ(bar->opacity(), 0) << "hideChatInput back on the list";
    chat->clearChatStatus();
    // The clock is not advanced between the clean-up and this check, so a bar that faded back in
    // would still be at 0 here.
    EXPECT_EQ(bar->opacity(), 1) << "a clean-up puts the bar back at once";
}

// Runs each test once per device and puts the device's name into the test's name. GoogleTest
// accepts letters, digits and underscores there and needs the names to be unique.
INSTANTIATE_TEST_SUITE_P(Devices, ChatViewsTest, ::testing::ValuesIn(kViewDevices),
                         [](const auto &info) { return std::string(info.param.name); });
