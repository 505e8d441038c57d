// The whiteboard window: taps through its gesture surface, hiding the stroke editor, Done on
// the top bar, the room's clean-up, and the overlays' back bar.
#include "boardfixture.h"
#include "platform/ui/viewfactory.h"
#include "room/components/backtopbarcomponent.h"
#include "room/context/roomcontext.h"
#include "room/events/gobackmenuevent.h"
#include "whiteboard/boardgesturearea.h"
#include "whiteboard/documentpagercomponent.h"
#include "whiteboard/hidingstrokeseditorevent.h"
#include "whiteboard/strokeseditortopbar.h"
#include "whiteboard/whiteboardwindow.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointingDevice>

#include <memory>

namespace {

using vz::BoardGestureArea;
using vz::GoBackMenuEvent;
using vz::HidingStrokesEditorEvent;
using vz::RoomContext;
using vz::WhiteboardWindow;

// Builds a window without skins, with the parts made by hand, and logs events in the order they
// arrive. An entry reads name@time in virtual milliseconds, except "room:goBackMenu", which has no
// time and shows that the event reached the window's parent.
class WindowTest : public vz::test::BoardTest {
protected:
    // The parts get their object names and are completed before the window's own completeBare(),
    // so they are in place when the window finishes its set-up.
    WindowTest()
    {
        window = new WhiteboardWindow(&room);
        area = new BoardGestureArea(window);
        area->setObjectName(QStringLiteral("whiteboardGestures"));
        area->setSize({300, 300});
        topbar = new vz::StrokesEditorTopbar(window);
        topbar->setObjectName(QStringLiteral("strokesEditorTopbar"));
        topbar->completeBare();
        pager = new vz::DocumentPagerComponent(window);
        pager->setObjectName(QStringLiteral("whiteboardPager"));
        pager->completeBare();
        window->completeBare();
        record(*window, {WhiteboardWindow::EVENT_WHITEBOARDSINGLECLICK,
                         WhiteboardWindow::EVENT_WHITEBOARDDOUBLECLICK,
                         HidingStrokesEditorEvent::EVENT_HIDINGSTROKESEDITOREVENT,
                         GoBackMenuEvent::EVENT_GOBACKMENU});
        // Listens on the parent item, not the window, so an entry here proves that the event
        // bubbled.
        room.addEventListener(GoBackMenuEvent::EVENT_GOBACKMENU,
                              [this](vz::Event &) { heard << QStringLiteral("room:goBackMenu"); });
    }
    // Sends the event straight to the gesture area and handles it before returning, so no hit
    // testing in the scene takes part. A release reports no buttons held, as Qt does once the last
    // one is up.
    void mouse(QEvent::Type type, QPointF at)
    {
        QMouseEvent e(type, at, at, at, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(area, &e);
    }
    void tap(QPointF at = {50, 50})
    {
        mouse(QEvent::MouseButtonPress, at);
        mouse(QEvent::MouseButtonRelease, at);
    }

    vz::UiItem room;
    WhiteboardWindow *window = nullptr;
    BoardGestureArea *area = nullptr;
    vz::StrokesEditorTopbar *topbar = nullptr;
    vz::DocumentPagerComponent *pager = nullptr;
};

// A single click is held back 300 ms in case a second tap follows. The tap at 0 is reported at
// 300; the taps at 400 and 650 are 250 ms apart and make a double click at 650. The last press
// moves 40 pixels before release and counts as no tap.
TEST_F(WindowTest, MousePressesOnTheBoardAreaGiveTapsAndDoubleTaps)
{
    tap();
    vt.advance(400);
    tap();
    vt.advance(250);
    tap();
    vt.advance(400);
    mouse(QEvent::MouseButtonPress, {50, 50});
    mouse(QEvent::MouseMove, {90, 50});
    mouse(QEvent::MouseButtonRelease, {90, 50});
    vt.advance(400);
    EXPECT_EQ(heard,
              QStringList({"WhiteboardSingleClickEvent@300", "WhiteboardDoubleClickEvent@650"}));
}

// The bar covers y from 250 to 300, so a press at 270 is left unaccepted while it shows. The tap
// at y 100 is reported at 300. Once the bar is hidden, the same spot belongs to the board again,
// and a tap at 400 is reported at 700.
TEST_F(WindowTest, PressesOnAShownVideoBarGoToTheBarNotToTheBoard)
{
    auto *bar = new QQuickItem(window);
    bar->setPosition({0, 250});
    bar->setSize({300, 50});
    area->addPassThrough(bar);
    QMouseEvent press(QEvent::MouseButtonPress, {50, 270}, {50, 270}, {50, 270}, Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &press);
    EXPECT_FALSE(press.isAccepted()) << "left to the bar beneath";
    tap({50, 270});
    tap({50, 100}); // above the bar: a tap on the board
    vt.advance(400);
    bar->setVisible(false);
    tap({50, 270});
    vt.advance(400);
    EXPECT_EQ(heard,
              QStringList({"WhiteboardSingleClickEvent@300", "WhiteboardSingleClickEvent@700"}));
}

// Detection returns when hiding starts, not when the animation ends: the editor starts to hide at
// 400, a tap in that same moment is reported at 700.
TEST_F(WindowTest, NoTapsWhileTheEditorShowsAndAgainFromTheMomentItHides)
{
    RoomContext::setShowStrokesEditor(true);
    window->setTapDetectionAttached(false);
    EXPECT_FALSE(window->isTapDetectionAttached());
    tap();
    vt.advance(400);
    EXPECT_TRUE(heard.isEmpty());

    window->hideStrokesEditor();
    EXPECT_TRUE(window->isTapDetectionAttached());
    EXPECT_EQ(heard, QStringList{"hidingStrokesEditorEvent@400"});
    tap();
    vt.advance(WhiteboardWindow::StrokesEditorHideMs + 20);
    vt.advance(300);
    // The list also holds the entries of the finished hide by now, so the click is searched for
    // and the whole list is not compared.
    EXPECT_TRUE(heard.contains("WhiteboardSingleClickEvent@700")) << heard.join(' ').toStdString();
}

// Hiding needs the editor flag, and a second call during the animation adds nothing. One hiding
// event comes at 0, and one goBackMenu follows at 200, heard on the window and then on the room.
TEST_F(WindowTest, HideRaisesGoBackMenuAtTheEndOfItsAnimationOnce)
{
    topbar->setVisible(true);
    topbar->setOpacity(1);
    window->hideStrokesEditor();
    EXPECT_TRUE(heard.isEmpty()) << "nothing while the editor flag is clear";

    RoomContext::setShowStrokesEditor(true);
    window->hideStrokesEditor();
    window->hideStrokesEditor();
    EXPECT_EQ(heard, QStringList{"hidingStrokesEditorEvent@0"});
    vt.advance(WhiteboardWindow::StrokesEditorHideMs + 20);
    EXPECT_EQ(heard,
              QStringList({"hidingStrokesEditorEvent@0", "goBackMenu@200", "room:goBackMenu"}))
        << "goBackMenu bubbles from the window";
    EXPECT_FALSE(topbar->isVisible());
}

// The bar raises its own goBackMenu, which must not get past it; otherwise the room would hear it
// before the editor is gone.
TEST_F(WindowTest, DoneStopsOnTheTopBarAndHidesTheEditor)
{
    RoomContext::setShowStrokesEditor(true);
    topbar->doneTapped();
    EXPECT_EQ(heard, QStringList{"hidingStrokesEditorEvent@0"})
        << "the top bar's goBackMenu goes no further";
    vt.advance(WhiteboardWindow::StrokesEditorHideMs + 20);
    // The two entries are one event heard twice, on the window and on the room, raised when the
    // hide ends.
    EXPECT_EQ(heard.filter("goBackMenu").size(), 2);
}

// Starts a normal hide and then cuts it short, so the take-down has to cancel an animation that is
// already running.
TEST_F(WindowTest, CleanUpTakesTheEditorDownAtOnceWithoutEvents)
{
    RoomContext::setShowStrokesEditor(true);
    window->setTapDetectionAttached(false);
    topbar->setVisible(true);
    topbar->setOpacity(1);
    window->hideStrokesEditor();
    // Drops the hiding event just raised, so whatever is in the log later comes from the
    // take-down.
    heard.clear();
    window->takeDownStrokesEditor();
    EXPECT_FALSE(topbar->isVisible());
    EXPECT_DOUBLE_EQ(topbar->opacity(), 0.0);
    EXPECT_FALSE(window->isHidingStrokesEditor());
    EXPECT_TRUE(window->isTapDetectionAttached());
    EXPECT_FALSE(pager->isVisible());
    // Runs far past the 200 ms at which goBackMenu would have come.
    vt.advance(1000);
    EXPECT_TRUE(heard.isEmpty()) << "no goBackMenu from a hide that was taken down";
}

// No board holds an image here, so capturing must change nothing, and removing a copy that was
// never put up must do no harm.
TEST_F(WindowTest, ZoomCopyNeedsAPageImage)
{
    window->captureImageForZoom();
    EXPECT_FALSE(window->isShowingZoomCapture());
    window->removeCaptureImageForZoom();
    EXPECT_FALSE(window->isShowingZoomCapture());
}

TEST(BackTopbar, ATapRaisesBubblingGoBackMenuFromTheBar)
{
    vz::UiItem overlay;
    auto *bar = new vz::BackTopbarComponent(&overlay);
    bar->completeBare();
    vz::EventDispatcher *from = nullptr;
    // The listener sits on the parent, yet the target must still be the bar: bubbling does not
    // change where an event came from. If the listener never ran, the pointer would stay null and
    // the check below would fail.
    overlay.addEventListener(GoBackMenuEvent::EVENT_GOBACKMENU, [&](vz::Event &e) {
        EXPECT_TRUE(e.bubbles());
        from = e.target();
    });
    bar->backTapped();
    EXPECT_EQ(from, bar);
    EXPECT_EQ(bar->icon(), "back");
}

} // namespace
