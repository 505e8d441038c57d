// The shared-desktop view: native first, a double tap fits, the next is native again; an
// announced size of 0 by 0; detaching with and without a picture; the resize watch.
#include "../boardfixture.h"
#include "platform/ui/viewfactory.h"
#include "whiteboard/video/desktopsharingcomponent.h"
#include "whiteboard/video/videoresizeevents.h"

#include <QQuickItem>

#include <memory>

namespace {

using vz::DesktopSharingComponent;

// A stand-in for the streaming side's video display: it reports the picture's size.
class FakeDisplay : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(QSize pictureSize MEMBER size)
public:
    QSize size;
};

class DesktopTest : public vz::test::BoardTest {
protected:
    DesktopTest() : view(vz::ViewFactory::createBare<DesktopSharingComponent>())
    {
        view->on<vz::NotifyVideoResized>(vz::NotifyVideoResized::EVENT_NOTIFYVIDEORESIZED,
                                         [this](vz::NotifyVideoResized &e) {
                                             resized << QSizeF(e.VideoWidth(), e.VideoHeight());
                                         });
    }
    // The board's layout gives the view its size.
    void layOut(double w, double h)
    {
        view->setHeight(h);
        view->setWidth(w);
    }
    std::unique_ptr<DesktopSharingComponent> view;
    FakeDisplay display;
    QList<QSizeF> resized;
};

TEST_F(DesktopTest, ShowsNativeFirstAndDoubleTapsSwitchBetweenFitAndNative)
{
    record(*view, {vz::NotifyVideoBeganResize::EVENT_NOTIFYVIDEOBEGANRESIZE,
                   vz::NotifyVideoEndedResize::EVENT_NOTIFYVIDEOENDEDRESIZE});
    view->attachVideo(&display, 800, 600);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->fitToScreen());
    EXPECT_EQ(display.parentItem(), view.get());
    layOut(400, 300);
    EXPECT_EQ(resized, QList<QSizeF>{QSizeF(800, 600)});
    EXPECT_DOUBLE_EQ(view->CurrentVideoScale(), 1);
    EXPECT_EQ(display.size, QSize());
    EXPECT_EQ(QSizeF(display.width(), display.height()), QSizeF(800, 600));

    view->adjustVideoSize(); // double tap
    EXPECT_EQ(resized.last(), QSizeF(400, 300));
    EXPECT_DOUBLE_EQ(view->CurrentVideoScale(), 0.5);
    EXPECT_EQ(view->horizontalPolicy(), QStringLiteral("on"));
    vt.advance(10);
    EXPECT_EQ(view->horizontalPolicy(), QStringLiteral("auto"));

    display.size = QSize(1024, 768); // the picture reports its own size
    view->adjustVideoSize();
    EXPECT_EQ(resized.last(), QSizeF(1024, 768));
    EXPECT_DOUBLE_EQ(view->CurrentVideoScale(), 1);

    vt.advance(1000);
    EXPECT_EQ(heard.filter(QStringLiteral("Began")).size(), 1);
    EXPECT_EQ(heard.filter(QStringLiteral("Ended")).size(), 1);
}

TEST_F(DesktopTest, AnAnnouncedEmptySizeWaitsForThePicture)
{
    view->attachVideo(&display, 0, 0);
    layOut(400, 300);
    EXPECT_EQ(resized.last(), QSizeF(0, 0));
    view->adjustVideoSize(); // fit takes the view's own size
    EXPECT_EQ(resized.last(), QSizeF(400, 300));
    EXPECT_DOUBLE_EQ(view->CurrentVideoScale(), 1);
    display.size = QSize(200, 100);
    view->adjustVideoSize();
    EXPECT_EQ(resized.last(), QSizeF(200, 100));
}

TEST_F(DesktopTest, DetachGivesThePictureBackAndEndsTheWatch)
{
    view->detachVideo(); // without a picture
    EXPECT_FALSE(view->isVisible());

    view->attachVideo(&display, 640, 480);
    layOut(320, 240);
    view->detachVideo();
    EXPECT_EQ(display.parentItem(), nullptr);
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(view->isWatchingSize());
    const qsizetype seen = resized.size();
    view->setWidth(100);
    vt.advance(1000);
    EXPECT_EQ(resized.size(), seen);
}

} // namespace

#include "test_desktopsharing.moc"
