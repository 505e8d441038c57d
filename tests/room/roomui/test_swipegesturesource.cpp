#include "platform/events/eventdispatcher.h"
#include "platform/time/virtualtime.h"
#include "platform/ui/uiitem.h"
#include "platform/ui/viewfactory.h"
#include "room/controllers/swipegestureevent.h"
#include "room/controllers/swipegesturesource.h"
#include "whiteboard/documentpagercomponent.h"

#include "shell/join/qstringprinter.h"

#include <QQuickItem>

#include <gtest/gtest.h>

#include <memory>

using namespace vz;

namespace {

// room (dispatcher) > container (plain, draws nothing) > window (dispatcher, draws) > board
// (dispatcher, draws); above the container: a strip (dispatcher) and a full-size layer that
// draws nothing (as the recording border's container).
class SwipeRoutingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        room = std::make_unique<UiItem>();
        room->setObjectName("room");
        room->setSize({800, 600});
        container = new QQuickItem(room.get());
        container->setSize({800, 600});
        window = dispatcher("window", container, {0, 0, 800, 600});
        board = dispatcher("board", window, {100, 100, 400, 300});
        strip = dispatcher("strip", room.get(), {0, 0, 60, 600});
        strip->setZ(1);
        layer = new UiItem(room.get());
        layer->setObjectName("layer");
        layer->setSize({800, 600});
        layer->setZ(2);
        for (UiItem *d : {room.get(), window, board, strip, layer})
            d->addEventListener(SwipeGestureEvent::EVENT_GESTURESWIPE, [this, d](Event &e) {
                auto &swipe = static_cast<SwipeGestureEvent &>(e);
                log << d->objectName() + ":" + QString::number(swipe.offsetX()) + "," +
                           QString::number(swipe.offsetY());
                if (d == board && boardKeeps)
                    e.stopPropagation();
            });
        source = std::make_unique<SwipeGestureSource>(room.get());
    }

    UiItem *dispatcher(const char *name, QQuickItem *parent, QRectF geometry)
    {
        auto *item = new UiItem(parent);
        item->setObjectName(QLatin1String(name));
        item->setFlag(QQuickItem::ItemHasContents);
        item->setPosition(geometry.topLeft());
        item->setSize(geometry.size());
        return item;
    }

    void stroke(QPointF from, QPointF to, qint64 ms = 150)
    {
        source->pointerPressed(from);
        vt.advance(ms / 2);
        source->pointerMoved((from + to) / 2);
        vt.advance(ms - ms / 2);
        source->pointerReleased(to);
    }

    VirtualTime vt{1};
    std::unique_ptr<UiItem> room;
    QQuickItem *container = nullptr;
    UiItem *window = nullptr;
    UiItem *board = nullptr;
    UiItem *strip = nullptr;
    UiItem *layer = nullptr;
    std::unique_ptr<SwipeGestureSource> source;
    QStringList log;
    bool boardKeeps = false;
};

} // namespace

TEST_F(SwipeRoutingTest, RisesFromTheViewTheStrokeBeganOn)
{
    stroke({600, 500}, {400, 500});
    EXPECT_EQ(log, (QStringList{"window:-1,0", "room:-1,0"}))
        << "a container that draws nothing and the layer above let it through";

    log.clear();
    stroke({200, 200}, {200, 380});
    EXPECT_EQ(log, (QStringList{"board:0,1", "window:0,1", "room:0,1"}));
}

TEST_F(SwipeRoutingTest, ABoardOrAStripStopsIt)
{
    boardKeeps = true;
    stroke({200, 200}, {350, 200});
    EXPECT_EQ(log, QStringList{"board:1,0"});

    log.clear();
    stroke({30, 300}, {300, 300});
    EXPECT_EQ(log, (QStringList{"strip:1,0", "room:1,0"}));
}

TEST_F(SwipeRoutingTest, DisabledOrHiddenViewsLetStrokesThrough)
{
    strip->setEnabled(false);
    stroke({30, 300}, {300, 300});
    EXPECT_EQ(log, (QStringList{"window:1,0", "room:1,0"}));

    log.clear();
    window->setVisible(false);
    stroke({600, 500}, {400, 500});
    EXPECT_EQ(log, QStringList{"room:-1,0"}) << "nothing under the stroke: the root";
}

TEST_F(SwipeRoutingTest, ATopmostViewThatDrawsTakesTheStroke)
{
    layer->setFlag(QQuickItem::ItemHasContents);
    stroke({600, 500}, {400, 500});
    EXPECT_EQ(log, (QStringList{"layer:-1,0", "room:-1,0"}));
    EXPECT_EQ(SwipeGestureSource::targetAt(room.get(), {600, 500}),
              static_cast<EventDispatcher *>(layer));
}

TEST_F(SwipeRoutingTest, NoSwipeNoEvent)
{
    stroke({600, 500}, {590, 495});
    stroke({600, 500}, {300, 500}, 1500);
    source->pointerPressed({600, 500});
    source->pointerCancelled();
    source->pointerReleased({300, 500});
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(SwipeRoutingTest, PressAndReleaseAreToldBeforeTheSwipe)
{
    QStringList order;
    QObject::connect(source.get(), &SwipeGestureSource::pressed,
                     [&](QPointF) { order << "press"; });
    QObject::connect(source.get(), &SwipeGestureSource::released,
                     [&](QPointF) { order << "release"; });
    room->addEventListener(SwipeGestureEvent::EVENT_GESTURESWIPE,
                           [&](Event &) { order << "swipe"; });
    stroke({600, 500}, {300, 500});
    EXPECT_EQ(order, (QStringList{"press", "release", "swipe"}));
}

// The board's page pager stops the swipes that begin on it by this event's type.
TEST(SwipeGestureEventType, IsTheOneThePagerStops)
{
    EXPECT_EQ(vz::DocumentPagerComponent::EVENT_GESTURESWIPE,
              vz::SwipeGestureEvent::EVENT_GESTURESWIPE);
}
