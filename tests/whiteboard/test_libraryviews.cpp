// The document library in the skinned room view, offscreen at a phone and a tablet size: the
// list with a selected row and the others dimmed, a title that looks like markup shown as it
// stands (and nothing fetched for it), the delete confirmation a teacher's tap on the delete
// action opens, and a student's row without the delete action. Images go to
// build/artifacts/board-manager-library-<device>.png and board-manager-library-delete-<device>.png.
#include "gateway/entities/userdto.h"
#include "gateway/gateways/documentsgateway.h"
#include "platform/i18n/texts.h"
#include "platform/time/virtualtime.h"
#include "platform/ui/viewfactory.h"
#include "room/components/overlaybasecomponent.h"
#include "room/components/popupcomponent.h"
#include "room/components/roomcomponent.h"
#include "room/context/roomcontext.h"
#include "room/controllers/uicontroller.h"
#include "room/storage/appstoragemanager.h"
#include "shell/properties/phoneproperties.h"
#include "shell/properties/tabletproperties.h"
#include "support/countingnam.h"
#include "support/offscreenview.h"
#include "support/viewstyles.h"
#include "whiteboard/documentlistitemrenderer.h"
#include "whiteboard/documentlistwindow.h"
#include "whiteboard/documentscontroller.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace vz;

namespace {

using test::colourDistance;
using test::kViewDevices;
using test::sceneRect;
using test::ViewDevice;

// Read as rich text, this would show a bold x and request an image through the engine's network
// access, where the counting factory would notice it. It serves as both title and description.
const QString kMarkup = QStringLiteral("<b>x</b><img src=\"http://127.0.0.1/x.png\">");

// Replaces the current user. The right to write on the board is the same for both roles, so a
// difference between a teacher's and a student's row comes from isTeacher alone.
void user(bool teacher)
{
    RoomContext::setCurrentUser(std::make_shared<UserDTO>(QJsonObject{
        {QStringLiteral("clientId"), QStringLiteral("c-1")},
        {QStringLiteral("isAllowedToWriteInWhiteboard"), true},
        {QStringLiteral("isTeacher"), teacher},
    }));
}

// Every renderer under `item`, in list order.
QList<DocumentListItemRenderer *> renderers(QQuickItem *item)
{
    // Searches depth first and does not look inside a renderer once it is found.
    QList<DocumentListItemRenderer *> out;
    for (QQuickItem *child : item->childItems()) {
        if (auto *r = qobject_cast<DocumentListItemRenderer *>(child))
            out << r;
        else
            out << renderers(child);
    }
    // The order of child items need not be the order of the list, so the rows are sorted by index.
    // Each level of the recursion sorts its own part, and the outermost sort settles the result.
    std::sort(out.begin(), out.end(),
              [](auto *a, auto *b) { return a->rowIndex() < b->rowIndex(); });
    return out;
}

// Runs the room view in a real window once for each device. The context, the texts, the storage
// and the overlay sources are shared by the whole process, so SetUp() puts them in a known state
// and TearDown() clears the context and the overlay sources again.
class LibraryViewsTest : public ::testing::TestWithParam<ViewDevice> {
protected:
    void SetUp() override
    {
        const ViewDevice &d = GetParam();
        RoomContext::resetForTesting();
        OverlayBaseComponent::forgetAllSources();
        Texts::Instance()->setLocale(QStringLiteral("en_US"));
        // A temporary directory keeps stored settings from other runs out of the test, and the
        // test's own out of the user's storage.
        AppStorageManager::Instance().setStorageDirectory(storage.path());
        // Installed before any QML is created, since the engine takes its network managers from
        // this factory; requests made earlier would not be counted.
        engine.setNetworkAccessManagerFactory(&nams);
        // The casts give both branches one type: pointers to two different derived classes have no
        // common type in a conditional expression.
        profile.reset(d.phone ? static_cast<DeviceProperties *>(new PhoneProperties)
                              : static_cast<DeviceProperties *>(new TabletProperties));
        RoomContext::setCurrentDeviceProperties(profile.get());
        user(true);
        // The styles depend on the profile and the window size, so they are applied once both are
        // known and before the room is created.
        test::applyStartupStyles(*profile, d.size);
        ASSERT_TRUE(test::showWindow(window, d, QColor(0x59, 0x59, 0x5B)));
    }
    void TearDown() override
    {
        test::resetStyles();
        // The context was given a plain pointer to `profile`, which is destroyed with the fixture,
        // so it is taken back first.
        RoomContext::setCurrentDeviceProperties(nullptr);
        OverlayBaseComponent::forgetAllSources();
        RoomContext::resetForTesting();
    }
    void settle() { test::settleWindow(vt, window); }
    // Lets the fades end.
    void fadesEnd()
    {
        // 50 ms beyond the fade's length, so that the exact opacity checks see the end values and
        // not a step just before them.
        vt.advance(DocumentListItemRenderer::FadeDurationMs + 50);
        settle();
    }
    QImage grab(const QString &what) { return test::grabWindow(vt, window, what, GetParam()); }

    VirtualTime vt{16};
    QTemporaryDir storage;
    // The order of these members matters. They are destroyed from the bottom up: the window with
    // its items goes before the engine, and the engine before the profile and the network factory
    // it points to. `factory` is initialised from `engine` and so has to follow it.
    test::CountingNetworkFactory nams;
    std::unique_ptr<DeviceProperties> profile;
    QQmlEngine engine;
    QQuickWindow window;
    ViewFactory *factory = ViewFactory::forEngine(&engine);
};

} // namespace

TEST_P(LibraryViewsTest, TheLibraryWithASelectedRowAndTheDeleteConfirmation)
{
    // Created under the window's content item, so that it is laid out and painted there and can
    // take real mouse clicks.
    auto *room =
        factory->create<RoomComponent>(QStringLiteral("Vantrelzym.Room.Skins"),
                                       QStringLiteral("RoomComponent"), {}, window.contentItem());
    ASSERT_NE(room, nullptr) << factory->errorString().toStdString();
    auto *library = qobject_cast<DocumentListWindow *>(room->documentsListWindow());
    ASSERT_NE(library, nullptr) << "the room holds the skinned library";
    settle();
    EXPECT_FALSE(library->isVisible()) << "hidden until asked for";

    RoomContext::setShowDocumentsList(true);
    settle();
    EXPECT_TRUE(library->isVisible());
    EXPECT_TRUE(RoomContext::IsShowingPopUp());
    QQuickItem *empty = library->partItem(QStringLiteral("no_documents_message"));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible()) << "an empty library says so";

    // Feeds the list in through the gateway singleton as if it had arrived from the server, so no
    // connection is needed. The four keys end differently, and the second entry carries the
    // markup.
    DocumentsGateway::Instance().notifyDocumentsList(QJsonArray{
        QJsonObject{{QStringLiteral("key"), QStringLiteral("lesson.pdf")},
                    {QStringLiteral("title"), QStringLiteral("Lesson one")},
                    {QStringLiteral("description"), QStringLiteral("Twelve pages on fractions")}},
        QJsonObject{{QStringLiteral("key"), QStringLiteral("x.png")},
                    {QStringLiteral("title"), kMarkup},
                    {QStringLiteral("description"), kMarkup}},
        QJsonObject{{QStringLiteral("key"), QStringLiteral("clip.mp4")},
                    {QStringLiteral("title"), QStringLiteral("Experiment")},
                    {QStringLiteral("description"), QStringLiteral("A short video")},
                    {QStringLiteral("url"), QStringLiteral("http://127.0.0.1/clip.mp4")}},
        QJsonObject{{QStringLiteral("key"), QStringLiteral("notes.zip")},
                    {QStringLiteral("title"), QStringLiteral("Notes")},
                    {QStringLiteral("description"), QStringLiteral("Everything in one file")}},
    });
    settle();
    EXPECT_FALSE(empty->isVisible());
    // Collected after settling, when the rows for the new list exist. Four rows are required
    // before they are used by index below.
    QList<DocumentListItemRenderer *> rows = renderers(library);
    ASSERT_EQ(rows.size(), 4);
    for (int i = 1; i < rows.size(); ++i)
        EXPECT_GE(sceneRect(rows[i]).top(), sceneRect(rows[i - 1]).bottom() - 0.5)
            << "stacked top to bottom";
    auto *bar = library->partItem(QStringLiteral("goBackMenu"));
    ASSERT_NE(bar, nullptr);
    EXPECT_GE(sceneRect(rows[0]).top(), sceneRect(bar).bottom() - 0.5) << "below the back bar";
    EXPECT_EQ(rows[0]->icon(), "pdfIcon");
    EXPECT_EQ(rows[2]->icon(), "videoIcon");
    EXPECT_EQ(rows[3]->icon(), "zipIcon");

    // The markup title and description stand as they are: plain text, nothing fetched.
    for (const char *part : {"titleDisplay", "descriptionDisplay"}) {
        QQuickItem *text = rows[1]->partItem(QLatin1String(part));
        ASSERT_NE(text, nullptr) << part;
        // Both checks are needed: the text property holds the same string even when it is drawn as
        // rich text, and only the format tells how it is drawn.
        EXPECT_EQ(text->property("text").toString(), kMarkup) << part;
        EXPECT_EQ(text->property("textFormat").toInt(), int(Qt::PlainText)) << part;
    }

    // The second row selected: its actions show, the others dim.
    library->tapRow(1);
    fadesEnd();
    EXPECT_TRUE(rows[1]->ShowOtions());
    EXPECT_EQ(rows[1]->skinState(), "selected");
    QQuickItem *actions = rows[1]->partItem(QStringLiteral("rowActions"));
    QQuickItem *remove = rows[1]->partItem(QStringLiteral("deleteDocumentIcon"));
    QQuickItem *show = rows[1]->partItem(QStringLiteral("showInWhiteboardIcon"));
    ASSERT_TRUE(actions && remove && show);
    EXPECT_EQ(actions->opacity(), 1);
    EXPECT_TRUE(show->isVisible());
    EXPECT_TRUE(remove->isVisible()) << "a teacher may delete";
    // The click further down goes to the centre of this icon in window coordinates, so the icon
    // must lie inside the window to be hit.
    EXPECT_TRUE(QRectF(0, 0, window.width(), window.height()).contains(sceneRect(remove)));
    for (int i : {0, 2, 3}) {
        EXPECT_FALSE(rows[i]->ShowOtions());
        // The other rows dim their description and icon but stay visible, while their actions are
        // hidden altogether.
        EXPECT_DOUBLE_EQ(rows[i]->partItem(QStringLiteral("descriptionDisplay"))->opacity(),
                         DocumentListItemRenderer::DimmedOpacity);
        EXPECT_DOUBLE_EQ(rows[i]->partItem(QStringLiteral("iconDisplay"))->opacity(),
                         DocumentListItemRenderer::DimmedOpacity);
        EXPECT_FALSE(rows[i]->partItem(QStringLiteral("rowActions"))->isVisible());
    }
    const QImage listed = grab(QStringLiteral("board-manager-library"));
    // The selected row's highlight, left of its texts.
    const QRectF selected = sceneRect(rows[1]);
    const QPoint inRow = QPointF(selected.left() + 2, selected.center().y()).toPoint();
    // The distance may be up to 8, which leaves room for small differences in rendering.
    EXPECT_LE(colourDistance(listed.pixelColor(inRow), QColor(0x2C, 0x97, 0xC5)), 8);
    // The last row is the counterpart: the same spot there must still be white, so the highlight
    // belongs to the selected row alone.
    const QRectF other = sceneRect(rows[3]);
    EXPECT_LE(
        colourDistance(listed.pixelColor(QPointF(other.left() + 2, other.center().y()).toPoint()),
                       Qt::white),
        8);
    // Checked after the window has been grabbed, so the rows with the markup have already been
    // drawn.
    EXPECT_EQ(nams.requests(), 0) << "the markup's image address was never fetched";

    // A tap on the delete action opens the confirmation, and the selection goes.
    QTest::mouseClick(&window, Qt::LeftButton, {}, sceneRect(remove).center().toPoint());
    vt.advance(400);
    settle();
    EXPECT_EQ(library->selectedIndex(), -1);
    // The selection is already gone, so the controller must have kept the key by itself for the
    // confirmation.
    EXPECT_EQ(room->documentsController()->documentKeyToDelete(), "x.png");
    PopUpComponent *popup = room->uiController()->notificationsPopup();
    ASSERT_TRUE(popup && popup->IsOpen());
    EXPECT_EQ(popup->MessageTitle(),
              Texts::Instance()->textOr(textKey("message.confirm.deleteDocument.title"), {}));
    EXPECT_EQ(popup->MessageText(),
              Texts::Instance()->textOr(textKey("message.confirm.deleteDocument.text"), {}));
    QQuickItem *box = popup->partItem(QStringLiteral("contentContainer"));
    ASSERT_NE(box, nullptr);
    // Half the window's width on either device: in a window 800 wide the box is 400.
    EXPECT_DOUBLE_EQ(box->width(), window.width() * 0.5);
    EXPECT_TRUE(popup->partItem(QStringLiteral("cancelButton"))->isVisible());
    grab(QStringLiteral("board-manager-library-delete"));

    // Cancel; a student's selected row offers only the show-on-board action.
    popup->cancelTapped();
    vt.advance(400);
    settle();
    EXPECT_TRUE(room->documentsController()->documentKeyToDelete().isEmpty());
    // The user changes while the room stays open, and the row is tapped afterwards, so its actions
    // must follow the user of that moment.
    user(false);
    library->tapRow(0);
    fadesEnd();
    // Collected again, so the checks do not rely on pointers from before the pop-up and the change
    // of user.
    rows = renderers(library);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(rows[0]->partItem(QStringLiteral("showInWhiteboardIcon"))->isVisible());
    EXPECT_FALSE(rows[0]->partItem(QStringLiteral("deleteDocumentIcon"))->isVisible());
    grab(QStringLiteral("board-manager-library-student"));
}

// The device's name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Devices, LibraryViewsTest, ::testing::ValuesIn(kViewDevices),
                         [](const auto &info) { return std::string(info.param.name); });
