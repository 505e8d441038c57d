// The participants feature's skinned views rendered offscreen at a phone size and a tablet
// size: the general list (a teacher, the own row, a raised hand, a phone, a low-bandwidth
// participant and a name typed with markup), the partner selection, the permission panel over
// the list, and the permissions-changed content. Images go to build/artifacts.
#include "gateway/entities/participantuserdto.h"
#include "gateway/entities/userdto.h"
#include "people/participantslistitemrenderer.h"
#include "people/participantslistwindow.h"
#include "people/permissionscomponent.h"
#include "people/permissionsoptionscomponent.h"
#include "platform/i18n/texts.h"
#include "platform/time/virtualtime.h"
#include "platform/ui/viewfactory.h"
#include "room/components/overlaybasecomponent.h"
#include "room/context/roomcontext.h"
#include "shell/join/qstringprinter.h"
#include "shell/properties/phoneproperties.h"
#include "shell/properties/tabletproperties.h"
#include "support/offscreenview.h"
#include "support/viewstyles.h"

#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace vz;

namespace {

// The module that make() passes to the view factory with each type name, so the views under test
// are the skinned ones.
const QString kSkins = QStringLiteral("Vantrelzym.People.Skins");
// Rendered as rich text, these tags would turn into bold type and an image; as plain text they
// stay readable. GeneralList uses it to check that a typed name is shown literally.
const QString kMarkup = QStringLiteral("<b>Bold</b> <img src=\"x.png\">");

using test::colourDistance;
using test::kViewDevices;
using test::sceneRect;
using test::ViewDevice;

// Builds a participant from defaults that suit a plain student, then lets the extra keys win:
// insert replaces a key that exists already. The teacher in fillList needs this, as it must turn
// the default isStudent from true to false besides adding isTeacher.
std::shared_ptr<ParticipantUserDTO> person(const QString &id, const QString &first,
                                           QJsonObject extra = {})
{
    QJsonObject o{{"clientId", id},    {"firstName", first}, {"lastName", "Doe"},
                  {"isStudent", true}, {"roomId", -1},       {"isAllowedToPublicChat", true}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        o.insert(it.key(), it.value());
    return std::make_shared<ParticipantUserDTO>(o);
}

// Collects the items of one type, parent before children, starting with the root itself. It walks
// childItems(), the visual tree, because the rows a Qt Quick view creates need not be QObject
// children of that view. The root must not be null.
template <class T> QList<T *> itemsOf(QQuickItem *root)
{
    QList<T *> out;
    if (auto *typed = qobject_cast<T *>(root))
        out << typed;
    for (QQuickItem *child : root->childItems())
        out << itemsOf<T>(child);
    return out;
}

// Returns the first item with this object name, depth first and counting the root, or null. Names
// such as "nameDisplay" occur once in each row, so a search for a row's part has to start at that
// row and not at the list.
QQuickItem *named(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = named(child, name))
            return found;
    }
    return nullptr;
}

// Runs each test once per device of kViewDevices. RoomContext, the overlay sources, the texts and
// the styles are shared by the whole process, so SetUp starts from a reset state and TearDown
// leaves none of this test's pointers behind.
class PeopleViewsTest : public ::testing::TestWithParam<ViewDevice> {
protected:
    void SetUp() override
    {
        const ViewDevice &d = GetParam();
        RoomContext::resetForTesting();
        OverlayBaseComponent::forgetAllSources();
        // A fixed locale keeps the texts, and so the images, independent of the machine's
        // language.
        Texts::Instance()->setLocale(QStringLiteral("en_US"));
        // The casts give both branches one type; pointers to two different derived classes have no
        // common type for the conditional operator.
        profile.reset(d.phone ? static_cast<DeviceProperties *>(new PhoneProperties)
                              : static_cast<DeviceProperties *>(new TabletProperties));
        // The context gets a plain pointer while profile keeps ownership, so TearDown has to clear
        // it before profile is destroyed.
        RoomContext::setCurrentDeviceProperties(profile.get());
        test::applyStartupStyles(*profile, d.size);
        ASSERT_TRUE(test::showWindow(window, d, QColor(0x59, 0x59, 0x5B)));
    }
    void TearDown() override
    {
        // The views go first, while the window, the engine and the device profile still exist. A
        // test that made no list or panel leaves the pointer null, and deleting null does nothing.
        delete list;
        delete panel;
        test::resetStyles();
        RoomContext::setCurrentDeviceProperties(nullptr);
        RoomContext::resetForTesting();
        OverlayBaseComponent::forgetAllSources();
    }

    // Reports a failed creation with the factory's error text and still returns the null. ASSERT
    // macros can't be used in a function that returns a value, so each caller asserts on the
    // result before using it.
    template <class T> T *make(const QString &type)
    {
        T *view = factory->create<T>(kSkins, type, {}, window.contentItem());
        EXPECT_NE(view, nullptr) << factory->errorString().toStdString();
        return view;
    }

    // Teacher and student are set as opposites. The id has to match a roster entry for that row to
    // count as the own one, and the whiteboard right is what PermissionsChangedContent later
    // expects to find switched on.
    void setUser(const QString &id, bool teacher)
    {
        RoomContext::setCurrentUser(
            std::make_shared<UserDTO>(QJsonObject{{"clientId", id},
                                                  {"firstName", "Me"},
                                                  {"isTeacher", teacher},
                                                  {"isStudent", !teacher},
                                                  {"roomId", -1},
                                                  {"isAllowedToWriteInWhiteboard", true}}));
    }

    // The class: a teacher, the own row, a raised hand, a phone, low bandwidth, markup.
    void fillList()
    {
        list = make<ParticipantsListWindow>(QStringLiteral("ParticipantsListWindow"));
        // A failed ASSERT leaves only this helper, not the test that called it, which is why the
        // tests assert on list again after fillList().
        ASSERT_TRUE(list);
        list->setSize(window.size());
        RoomContext::ParticipantMap roster;
        for (const auto &p :
             {person("t1", "Ana", {{"isTeacher", true}, {"isStudent", false}}), person("me", "Me"),
              person("s1", "Hugo", {{"isRaisingHand", true}}),
              person("s2", "Pia", {{"isConnectedFromPhone", true}, {"isStreamingAudio", true}}),
              person("s3", "Lou", {{"hasLowBandwidth", true}}), person("s4", kMarkup)})
            roster.insert(p->ClientId(), p);
        // updateParticipantsList() takes no roster, so the context must hold the new one before
        // the call.
        RoomContext::setCurrentUsers(roster);
        list->updateParticipantsList();
    }

    // Finds a row that can be seen, or returns null, which PartnerSelection uses as proof of
    // absence. Qt Quick's isVisible() is also false when an ancestor is hidden, so the list must
    // have been shown first; a hidden row that still holds the id doesn't count.
    ParticipantsListItemRenderer *rowOf(const QString &id)
    {
        for (auto *r : itemsOf<ParticipantsListItemRenderer>(list)) {
            if (r->row().clientId == id && r->isVisible())
                return r;
        }
        return nullptr;
    }

    void settle() { test::settleWindow(vt, window); }
    QImage grab(const QString &what) { return test::grabWindow(vt, window, what, GetParam()); }

    // Members are destroyed in reverse order: the window before the engine, and the virtual clock
    // last. The factory's initializer uses the engine, so it must stay declared after it.
    VirtualTime vt{16};
    std::unique_ptr<DeviceProperties> profile;
    QQmlEngine engine;
    QQuickWindow window;
    ViewFactory *factory = ViewFactory::forEngine(&engine);
    // Plain pointers because TearDown deletes both at a chosen moment, before the members above
    // go.
    ParticipantsListWindow *list = nullptr;
    PermissionsOptionsComponent *panel = nullptr;
};

} // namespace

TEST_P(PeopleViewsTest, GeneralList)
{
    setUser("me", false);
    fillList();
    ASSERT_TRUE(list);
    list->initParticipantsList();
    // Showing the list takes time on the virtual clock, so it is moved on and the window settled
    // before visibility or geometry is read.
    vt.advance(400);
    settle();
    ASSERT_TRUE(list->isVisible());

    QQuickItem *view = named(list, QStringLiteral("participantsList"));
    ASSERT_TRUE(view);
    auto *teacher = rowOf("t1");
    auto *own = rowOf("me");
    auto *hand = rowOf("s1");
    auto *phone = rowOf("s2");
    auto *low = rowOf("s3");
    auto *markup = rowOf("s4");
    ASSERT_TRUE(teacher && own && hand && phone && low && markup);
    // Scene y grows downwards, so the smaller top is the higher row.
    EXPECT_LT(sceneRect(teacher).top(), sceneRect(own).top()) << "the teacher on top";
    // The share is taken of the inner list item, not of the window: a list 600 high needs rows of
    // 90.
    EXPECT_DOUBLE_EQ(own->height(), 0.15 * view->height()) << "on screen: 0.15 of the list";

    auto nameText = [](ParticipantsListItemRenderer *r) {
        return named(r, QStringLiteral("nameDisplay"))->property("text").toString();
    };
    EXPECT_EQ(nameText(own), "Me Doe (me)");
    EXPECT_EQ(nameText(hand), "Hugo Doe");
    QQuickItem *markupName = named(markup, QStringLiteral("nameDisplay"));
    EXPECT_EQ(markupName->property("text").toString(), kMarkup + " Doe");
    // The text property alone would hold the tags under either format; the format proves that they
    // are drawn as characters.
    EXPECT_EQ(markupName->property("textFormat").toInt(), Qt::PlainText);

    auto shows = [](ParticipantsListItemRenderer *r, const char *icon) {
        return named(r, QLatin1String(icon))->isVisible();
    };
    EXPECT_TRUE(shows(teacher, "teacherBadge"));
    EXPECT_FALSE(shows(own, "teacherBadge"));
    EXPECT_TRUE(shows(hand, "handIcon"));
    EXPECT_FALSE(shows(own, "handIcon"));
    EXPECT_TRUE(shows(phone, "phoneIcon"));
    EXPECT_TRUE(shows(phone, "audioIcon"));
    // Signal strength is told by which image the icon has, not by whether the icon is visible as
    // with the badges above.
    EXPECT_EQ(named(low, QStringLiteral("signalIcon"))->property("image").toString(), "low");
    EXPECT_EQ(named(own, QStringLiteral("signalIcon"))->property("image").toString(), "good");

    const QImage image = grab(QStringLiteral("participants"));
    // A plain row's white background, left of its name.
    const QPoint inside = (sceneRect(hand).topLeft() + QPointF(2, 4)).toPoint();
    // A small colour distance is allowed, so the check doesn't hang on an exact pixel value.
    EXPECT_LE(colourDistance(image.pixelColor(inside), Qt::white), 8);
}

// A student looks for a private chat partner: of the six people in the roster, the teacher is
// offered, while the user and another student are not.
TEST_P(PeopleViewsTest, PartnerSelection)
{
    setUser("me", false);
    fillList();
    ASSERT_TRUE(list);
    list->initPrivateChatParticipantSelectionList();
    vt.advance(600);
    settle();
    ASSERT_TRUE(list->isVisible());
    QQuickItem *box = named(list, QStringLiteral("participantsListContainer"));
    ASSERT_TRUE(box);
    // The container starts off to the side, so x = 0 after the 600 ms shows that the slide has
    // ended.
    EXPECT_EQ(box->x(), 0) << "slid in";
    EXPECT_TRUE(rowOf("t1"));
    EXPECT_FALSE(rowOf("me")) << "never the own row";
    EXPECT_FALSE(rowOf("s1")) << "a student chooses among teachers";
    // The returned image isn't examined; the call is there for the picture it produces.
    grab(QStringLiteral("participants-partner"));
}

TEST_P(PeopleViewsTest, PanelOverTheList)
{
    setUser("me", true);
    fillList();
    ASSERT_TRUE(list);
    // Made after the list, since among siblings of equal z Qt Quick puts the later one on top.
    panel = make<PermissionsOptionsComponent>(QStringLiteral("PermissionsOptionsComponent"));
    ASSERT_TRUE(panel);
    list->initParticipantsList();
    vt.advance(400);
    settle();
    // Taken before the tap and checked after it, so the selected state has to appear on this same
    // row item.
    ParticipantsListItemRenderer *picked = rowOf("s1");
    ASSERT_TRUE(picked);
    // As the controller does on "notifyUserSelected".
    list->listTapped(list->filterModel()->shownIndexOf("s1"));
    // The selection is dereferenced on the next line and is empty when the tap picked nobody.
    ASSERT_TRUE(list->userSelected());
    panel->initializeOptions(*list->userSelected());
    panel->showPermissions(window.width());
    vt.advance(400);
    settle();
    EXPECT_EQ(picked->skinState(), "selected");
    EXPECT_TRUE(panel->isVisible());
    // The tolerance of one pixel absorbs fractional widths.
    EXPECT_NEAR(sceneRect(panel).right(), window.width(), 1) << "slid in to the right edge";
    QQuickItem *name = named(panel, QStringLiteral("userNameDisplay"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->property("text").toString(), "Hugo Doe");
    EXPECT_EQ(name->property("textFormat").toInt(), Qt::PlainText);
    grab(QStringLiteral("participants-panel"));

    // The skin's rows and Apply reach the panel.
    QQuickItem *whiteboardRow = named(panel, QStringLiteral("toggleRow2"));
    QQuickItem *apply = named(panel, QStringLiteral("applyButton"));
    ASSERT_TRUE(whiteboardRow && apply);
    int given = 0;
    panel->addEventListener(QStringLiteral("giveFloor"), [&](Event &) { ++given; });
    // The click goes to the window at a scene position, so it reaches the row through normal hit
    // testing; an item covering the row would make the test fail.
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier,
                      sceneRect(whiteboardRow).center().toPoint());
    // Hugo has no whiteboard right in fillList(), so one click turns the toggle on, and that
    // change enables Apply.
    EXPECT_TRUE(panel->whiteboard());
    EXPECT_TRUE(panel->isApplyPermissionsEnabled());
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, sceneRect(apply).center().toPoint());
    EXPECT_EQ(given, 1);
}

TEST_P(PeopleViewsTest, PermissionsChangedContent)
{
    setUser("me", false);
    auto *content = make<PermissionsComponent>(QStringLiteral("PermissionsComponent"));
    ASSERT_TRUE(content);
    content->setSize(QSizeF(window.width() * profile->BigPopupWidthFactor(),
                            window.height() * profile->BigPopupHeightFactor()));
    settle();
    // Reads the on state of the mark inside a column; a column that isn't found reads as off.
    auto mark = [&](const char *column) {
        QQuickItem *c = named(content, QLatin1String(column));
        return c ? named(c, QStringLiteral("mark"))->property("on").toBool() : false;
    };
    EXPECT_FALSE(mark("audioColumn"));
    // This right comes from setUser(), which grants the whiteboard but neither audio nor camera.
    EXPECT_TRUE(mark("whiteboardColumn"));
    EXPECT_FALSE(mark("cameraColumn"));
    // value(0) gives null for an empty list, where indexing would be out of range, so the next
    // line can report it.
    QQuickItem *row = content->childItems().value(0);
    ASSERT_TRUE(row);
    EXPECT_NEAR(sceneRect(row).center().x(), sceneRect(content).center().x(), 1);
    // A later change of the current user's rights shows at once.
    RoomContext::CurrentUser()->setIsAllowedToBroadcastAudio(true);
    // Nothing is settled or advanced in between: the mark must follow the user object within the
    // setter call.
    EXPECT_TRUE(mark("audioColumn"));
    grab(QStringLiteral("permissions-changed"));
    // Not a fixture member, so TearDown doesn't know it; it is deleted here while the window is
    // alive.
    delete content;
}

// The device name becomes part of each test's name, so names must be unique and made of characters
// GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Devices, PeopleViewsTest, ::testing::ValuesIn(kViewDevices),
                         [](const auto &info) { return std::string(info.param.name); });
