// The whiteboard's skinned views offscreen at a phone and a tablet size: browsing a board with
// the pager at 3 / 12 (and the still copy a pinch puts up), the options menu open, and the
// board selection with four tiles in different states, one of whose labels looks like markup.
// Images go to build/artifacts/board-window-<state>-<device>.png.
#include "gateway/entities/userdto.h"
#include "platform/i18n/texts.h"
#include "platform/time/virtualtime.h"
#include "platform/ui/viewfactory.h"
#include "room/components/overlaybasecomponent.h"
#include "room/context/pagerdto.h"
#include "room/context/roomcontext.h"
#include "shell/properties/phoneproperties.h"
#include "shell/properties/tabletproperties.h"
#include "support/countingnam.h"
#include "support/offscreenview.h"
#include "support/viewstyles.h"
#include "whiteboard/documentpagercomponent.h"
#include "whiteboard/livestrokeitem.h"
#include "whiteboard/strokeconfigurationcomponent.h"
#include "whiteboard/strokescanvas.h"
#include "whiteboard/strokeseditortopbar.h"
#include "whiteboard/whiteboarddescriptioncomponent.h"
#include "whiteboard/whiteboardoptionscomponent.h"
#include "whiteboard/whiteboardselectionwindow.h"
#include "whiteboard/whiteboardwindow.h"

#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace vz;

namespace {

const QString kSkins = QStringLiteral("Vantrelzym.Whiteboard.Skins");
using test::kViewDevices;
using test::sceneRect;
using test::ViewDevice;

// Runs each test once per device in kViewDevices, against room state held in statics that outlives
// a single test. Member order matters because C++ destroys members in reverse: the window and the
// views inside it go before the engine, and the engine goes before the network factory it points
// to.
class WhiteboardViewsTest : public ::testing::TestWithParam<ViewDevice> {
protected:
    // Static room state is cleared before anything is set, so a value left by an earlier test
    // cannot leak in. A fatal failure here, such as the window not showing, makes GoogleTest skip
    // the test body.
    void SetUp() override
    {
        const ViewDevice &d = GetParam();
        RoomContext::resetForTesting();
        OverlayBaseComponent::forgetAllSources();
        Texts::Instance()->setLocale(QStringLiteral("en_US"));
        // The engine keeps a plain pointer to this factory and has to have it before it first
        // needs a network manager, so it is set ahead of any view.
        engine.setNetworkAccessManagerFactory(&nams);
        // The casts give both branches of the conditional one pointer type, which two different
        // derived classes would not have.
        profile.reset(d.phone ? static_cast<DeviceProperties *>(new PhoneProperties)
                              : static_cast<DeviceProperties *>(new TabletProperties));
        // The context gets a raw pointer while the fixture keeps ownership, which is why TearDown
        // sets it back to null.
        RoomContext::setCurrentDeviceProperties(profile.get());
        // Write permission starts as true because the options menu test later takes it away and
        // expects the menu to vanish.
        RoomContext::setCurrentUser(std::make_shared<UserDTO>(QJsonObject{
            {QStringLiteral("clientId"), QStringLiteral("c-1")},
            {QStringLiteral("isAllowedToWriteInWhiteboard"), true},
        }));
        RoomContext::setAllowUseMultipleWhiteboards(true);
        test::applyStartupStyles(*profile, d.size);
        ASSERT_TRUE(test::showWindow(window, d, QColor(0x59, 0x59, 0x5B)));
    }
    // Runs before the fixture's members are destroyed, so the context lets go of the device
    // profile while that object still exists.
    void TearDown() override
    {
        test::resetStyles();
        RoomContext::setCurrentDeviceProperties(nullptr);
        OverlayBaseComponent::forgetAllSources();
        RoomContext::resetForTesting();
    }
    // Creates a skinned view under the window's content item and stretches it to the whole window.
    // It uses EXPECT because GoogleTest's ASSERT macros need a function returning void; on failure
    // it returns null, so callers must assert on the result before using it.
    template <class T> T *make(const QString &type)
    {
        T *view = factory->create<T>(kSkins, type, {}, window.contentItem());
        EXPECT_NE(view, nullptr) << factory->errorString().toStdString();
        if (view)
            view->setSize(window.size());
        return view;
    }
    void settle() { test::settleWindow(vt, window); }
    QImage grab(const QString &what)
    {
        return test::grabWindow(vt, window, QStringLiteral("board-window-") + what, GetParam());
    }

    VirtualTime vt{16};
    test::CountingNetworkFactory nams;
    std::unique_ptr<DeviceProperties> profile;
    QQmlEngine engine;
    QQuickWindow window;
    ViewFactory *factory = ViewFactory::forEngine(&engine);
    QTemporaryDir files;
};

} // namespace

// Follows one board from creation to pinch: parts and stacking first, then a switch to board two,
// a page image placed by hand, the pager at 3 of 12, and last the still copy going up and coming
// down.
TEST_P(WhiteboardViewsTest, BrowsingWithThePagerAndTheZoomCopy)
{
    auto *board = make<WhiteboardWindow>(QStringLiteral("WhiteboardWindow"));
    ASSERT_NE(board, nullptr);
    settle();
    for (const QString &id : RoomContext::WhiteboardIds()) {
        // A part is looked up by suffix and board id, and the empty suffix stands for the board's
        // own container. For board "_whiteboard" and suffix "_scroller" a failure prints
        // "_whiteboard_scroller".
        for (const char *suffix :
             {"", "_scroller", "_data_container", "_message", "_message_text", "_loadingPanel",
              "_scroller_image_capture", "_image_capture_container", "_image_capture"})
            EXPECT_NE(board->boardPart(QLatin1String(suffix), id), nullptr)
                << (id + QLatin1String(suffix)).toStdString();
    }
    // Stacking, lowest first.
    QList<QQuickItem *> order;
    for (const char *name : {"whiteboardContainers", "whiteboardPager", "strokesEditorTopbar"})
        order << board->partItem(QLatin1String(name));
    // Siblings with equal z are painted in child order, so a later index lies on top.
    const QList<QQuickItem *> children = board->childItems();
    // A null entry would have index -1 and could slip through the first less-than check, so
    // missing parts are ruled out first.
    ASSERT_FALSE(order.contains(nullptr));
    EXPECT_LT(children.indexOf(order[0]), children.indexOf(order[1]));
    EXPECT_LT(children.indexOf(order[1]), children.indexOf(order[2]));

    // Only the current board shows, and it follows the room state.
    EXPECT_TRUE(board->boardPart({}, QStringLiteral("_whiteboard"))->isVisible());
    RoomContext::setCurrentWhiteboardId(QStringLiteral("_whiteboard_two"));
    EXPECT_FALSE(board->boardPart({}, QStringLiteral("_whiteboard"))->isVisible());
    // With no id given, the lookup is expected to land on the board just made current, and the
    // calls below rely on that.
    EXPECT_TRUE(board->boardPart({})->isVisible());

    // A page image as the board manager puts it in.
    QImage page(800, 1100, QImage::Format_RGB32);
    page.fill(QColor(0xF4, 0xF0, 0xE0));
    const QString path = files.filePath(QStringLiteral("page.png"));
    ASSERT_TRUE(page.save(path));
    QQmlComponent image(&engine);
    // The component is compiled from inline text, and asynchronous: false makes the local file
    // load during creation, so the picture is ready without waiting.
    image.setData(
        "import QtQuick\nImage { fillMode: Image.PreserveAspectFit; asynchronous: false }", QUrl());
    auto *pageImage = qobject_cast<QQuickItem *>(
        image.createWithInitialProperties({{QStringLiteral("source"), QUrl::fromLocalFile(path)}}));
    ASSERT_NE(pageImage, nullptr) << image.errorString().toStdString();
    QQuickItem *content = board->boardPart(QStringLiteral("_data_container"));
    // This sets the visual parent and not the QObject owner, so the image still belongs to the
    // test, which deletes it at the end.
    pageImage->setParentItem(content);
    pageImage->setWidth(content->width());
    // Keeps the 800 by 1100 shape of the page: a container 400 wide gives a height of 400 * 1100 /
    // 800 = 550, so PreserveAspectFit leaves no empty bands.
    pageImage->setHeight(content->width() * 1100 / 800);
    board->setBoardMessage(QStringLiteral("_whiteboard_two"), {});

    auto *pager = board->whiteboardPager();
    ASSERT_NE(pager, nullptr);
    pager->setWhiteboardInfo(QStringLiteral("_whiteboard_two"), 3, 12);
    pager->show();
    // Gives the pager 200 ms of virtual time to appear before its parts are read.
    vt.advance(200);
    settle();
    QQuickItem *counter = pager->partItem(QStringLiteral("pagerText"));
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->property("text").toString(), "3 / 12");
    QQuickItem *slider = pager->partItem(QStringLiteral("pagerSlider"));
    ASSERT_NE(slider, nullptr);
    // Page and page count map straight onto the slider, value 3 and upper end 12, and such small
    // whole numbers compare exactly as doubles.
    EXPECT_DOUBLE_EQ(slider->property("value").toDouble(), 3);
    EXPECT_DOUBLE_EQ(slider->property("to").toDouble(), 12);
    EXPECT_TRUE(slider->isEnabled());
    const QRectF bar = sceneRect(pager->partItem(QStringLiteral("pagerBackground")));
    // The bar must end within 40 pixels of the window's lower edge; in a window 800 high, a bottom
    // between 760 and 840 passes.
    EXPECT_NEAR(bar.bottom(), window.height(), 40);
    grab(QStringLiteral("browsing"));

    // The copy takes the scroller's place: it shows the same source address as the page image at
    // the container's width while the scroller is hidden. Removing it must bring the scroller
    // back.
    board->captureImageForZoom();
    QQuickItem *copy = board->boardPart(QStringLiteral("_image_capture"));
    EXPECT_TRUE(board->isShowingZoomCapture());
    EXPECT_FALSE(board->boardPart(QStringLiteral("_scroller"))->isVisible());
    EXPECT_EQ(copy->property("source").toUrl(), QUrl::fromLocalFile(path));
    EXPECT_DOUBLE_EQ(copy->width(), board->boardPart({})->width());
    board->removeCaptureImageForZoom();
    EXPECT_FALSE(board->isShowingZoomCapture());
    EXPECT_TRUE(board->boardPart(QStringLiteral("_scroller"))->isVisible());
    delete pageImage;
}

// Opens the stroke editor on a PDF board, leaves a stroke unfinished, and opens the picker over
// it, so the image shows the editor's bars, the colours and a live stroke together.
TEST_P(WhiteboardViewsTest, EditingWithThePickerOpen)
{
    auto *board = make<WhiteboardWindow>(QStringLiteral("WhiteboardWindow"));
    ASSERT_NE(board, nullptr);
    settle();
    RoomContext::setCurrentWhiteboardDocumentTypes({{QStringLiteral("_whiteboard"), "pdf"}});
    RoomContext::setShowStrokesEditor(true);
    // The room flag is set first, then the window's handler is called directly, and the canvas is
    // asked for after that.
    board->handleShowStrokesEditor(1);
    board->strokesEditorTopbar()->updatePages(3, 12);
    StrokesCanvas *canvas = board->strokesCanvas();
    ASSERT_NE(canvas, nullptr);
    // As a child of the data container, the canvas moves along with the board's content.
    EXPECT_EQ(canvas->parentItem(), board->boardPart(QStringLiteral("_data_container")));
    canvas->penPressed({60, 200});
    // Draws a zigzag of 20 points: x climbs by 12 while y cycles with i % 5. The first point is
    // (72, 214), the fourth (108, 256), the fifth drops back to (120, 200), and the last is (300,
    // 200).
    for (int i = 1; i <= 20; ++i)
        canvas->penMoved({60.0 + i * 12, 200.0 + (i % 5) * 14});
    EXPECT_NE(canvas->liveItem()->livePath(), nullptr);
    auto *picker =
        board->partAs<StrokeConfigurationComponent>(QStringLiteral("strokesConfiguration"));
    ASSERT_NE(picker, nullptr);
    picker->configurationButtonTapped();
    // Lets the picker's opening run out, so the opacity checks below see final values.
    vt.advance(600);
    settle();
    EXPECT_TRUE(picker->ShowOptions());
    for (const char *part : {"strokesEditorTopbar", "strokesConfiguration", "strokesTools"}) {
        QQuickItem *p = board->partItem(QLatin1String(part));
        ASSERT_NE(p, nullptr) << part;
        EXPECT_TRUE(p->isVisible()) << part;
        EXPECT_DOUBLE_EQ(p->opacity(), 1.0) << part;
    }
    const QList<QQuickItem *> children = board->childItems();
    EXPECT_LT(children.indexOf(board->partItem(QStringLiteral("whiteboardPager"))),
              children.indexOf(board->partItem(QStringLiteral("strokesEditorTopbar"))));
    EXPECT_LT(children.indexOf(board->partItem(QStringLiteral("strokesConfiguration"))),
              children.indexOf(board->partItem(QStringLiteral("strokesTools"))));
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(picker->partItem(QStringLiteral("colorOption%1").arg(i))->isVisible());
    QQuickItem *counter = board->strokesEditorTopbar()->partItem(QStringLiteral("pagerText"));
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->property("text").toString(), "3 / 12");
    // Taps on the board are switched off during editing, so pen input is not also taken for
    // clicks.
    EXPECT_FALSE(board->isTapDetectionAttached());

    // Checked a second time because the picker has been opened since: that must not end or drop
    // the stroke.
    EXPECT_NE(canvas->liveItem()->livePath(), nullptr) << "a stroke in progress";
    grab(QStringLiteral("editing"));
    // The pen is lifted after the image is taken, as the picture is meant to show an unfinished
    // stroke.
    canvas->penReleased({300, 260});
}

// Opens the menu, checks where its entries lie, then withdraws rights step by step: without
// multiple whiteboards one entry goes, and without write permission the whole menu goes.
TEST_P(WhiteboardViewsTest, OptionsMenuOpen)
{
    // Created through the factory and not through make(), which would stretch the menu to the
    // window's size. It keeps its own size and sits 20 pixels from the right and lower edges.
    auto *menu = factory->create<WhiteboardOptionsComponent>(
        kSkins, QStringLiteral("WhiteboardOptionsComponent"), {}, window.contentItem());
    ASSERT_NE(menu, nullptr) << factory->errorString().toStdString();
    menu->setPosition({window.width() - menu->width() - 20, window.height() - menu->height() - 20});
    EXPECT_TRUE(menu->isVisible());
    menu->menuButtonTapped();
    vt.advance(600);
    settle();
    EXPECT_TRUE(menu->ShowOptions());
    for (const char *entry :
         {"multipleWhiteboards", "documents", "editStrokes", "clearWhiteboard"}) {
        QQuickItem *e = menu->partItem(QLatin1String(entry));
        ASSERT_NE(e, nullptr) << entry;
        EXPECT_TRUE(e->isVisible()) << entry;
        // Entries open upwards, so each must end above the menu's own top edge, with one pixel
        // allowed for rounding.
        EXPECT_LT(sceneRect(e).bottom(), sceneRect(menu).top() + 1) << entry;
    }
    grab(QStringLiteral("menu"));
    RoomContext::setAllowUseMultipleWhiteboards(false);
    // Read straight after the change with no time advanced, so the menu has to react to the room
    // state at once.
    EXPECT_FALSE(menu->partItem(QStringLiteral("multipleWhiteboards"))->isVisible());
    RoomContext::currentUserObject()->setIsAllowedToWriteInWhiteboard(false);
    EXPECT_FALSE(menu->isVisible());
}

// Fills the room state before the overlay is made, giving each of the four boards another kind of
// content, then checks layout, labels, icons and the network count.
TEST_P(WhiteboardViewsTest, SelectionWithFourTilesAndAMarkupLabelShownLiterally)
{
    const QString markup = QStringLiteral("<b>x</b><img src=\"http://127.0.0.1/x.png\">");
    RoomContext::setCurrentWhiteboardDocumentTypes(
        {{QStringLiteral("_whiteboard"), "pdf"},
         {QStringLiteral("_whiteboard_two"), "image"},
         {QStringLiteral("_whiteboard_three"), "audio"}});
    RoomContext::setCurrentWhiteboardDocuments({{QStringLiteral("_whiteboard"), markup},
                                                {QStringLiteral("_whiteboard_two"), "photo.jpg"}});
    RoomContext::setCurrentWhiteboardVideos({{QStringLiteral("_whiteboard_three"), "talk.mp3"}});
    RoomContext::setCurrentWhiteboardDocumentPages(
        {{QStringLiteral("_whiteboard"), std::make_shared<PagerDTO>(3, 12)}});
    // Board four has no document type; its desktop sharing flag alone must give it the sharing
    // icon.
    RoomContext::setCurrentWhiteboardHasDesktopSharing(
        {{QStringLiteral("_whiteboard_four"), true}});
    RoomContext::setCurrentWhiteboardId(QStringLiteral("_whiteboard_two"));

    auto *overlay = make<WhiteboardSelectionWindow>(QStringLiteral("WhiteboardSelectionWindow"));
    ASSERT_NE(overlay, nullptr);
    settle();
    // Refreshes the tiles one by one, passing true for the audio board and false for the others.
    for (const QString &id : RoomContext::WhiteboardIds())
        overlay->changeWhiteboardDescription(id, id == QLatin1String("_whiteboard_three"));
    RoomContext::setWhiteboardSelectionVisible(true);
    vt.advance(400);
    settle();
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_TRUE(RoomContext::IsShowingPopUp());

    QQuickItem *back = overlay->partItem(QStringLiteral("goBackMenu"));
    ASSERT_NE(back, nullptr);
    EXPECT_NE(overlay->partItem(QStringLiteral("modalBlockOut")), nullptr);
    auto *first = overlay->tile(QStringLiteral("_whiteboard"));
    auto *fourth = overlay->tile(QStringLiteral("_whiteboard_four"));
    ASSERT_TRUE(first && fourth);
    // Half a pixel of overlap with the back bar is tolerated for fractional layout positions.
    EXPECT_GE(sceneRect(first).top(), sceneRect(back).bottom() - 0.5);
    // Together with the next check this puts the fourth tile below and to the right of the first.
    EXPECT_GT(sceneRect(fourth).top(), sceneRect(first).top());
    EXPECT_GT(sceneRect(fourth).left(), sceneRect(first).left());

    QQuickItem *label = first->partItem(QStringLiteral("quadrant_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->property("text").toString(), markup);
    // Holding the raw string is not enough: under Qt's automatic text format the same string could
    // be rendered as rich text, with its image loaded. Plain text has the enum value 0.
    EXPECT_EQ(label->property("textFormat").toInt(), 0) << "Text.PlainText";
    // The tile puts two spaces on each side of the slash, unlike the pager's "3 / 12".
    EXPECT_EQ(first->partItem(QStringLiteral("quadrant_label_pager"))->property("text"),
              "3  /  12");
    EXPECT_EQ(fourth->descriptionIcon(), "iconDesktopSharing");
    EXPECT_EQ(overlay->tile(QStringLiteral("_whiteboard_three"))->descriptionIcon(),
              "iconFileAudio");
    EXPECT_TRUE(overlay->tile(QStringLiteral("_whiteboard_two"))->isCurrent());
    grab(QStringLiteral("selection"));
    // The engine's network managers come from the counting factory, so a fetch started by the
    // label would show up here.
    EXPECT_EQ(nams.requests(), 0) << "the label's image address is never fetched";
    RoomContext::setWhiteboardSelectionVisible(false);
}

// The device name becomes the suffix of the test name, so names must be unique and use characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Devices, WhiteboardViewsTest, ::testing::ValuesIn(kViewDevices),
                         [](const auto &info) { return std::string(info.param.name); });
