#include "platform/time/timer.h"
#include "platform/time/virtualtime.h"

#include <QPropertyAnimation>
#include <QSignalSpy>

#include <gtest/gtest.h>

using vz::Timer;
using vz::VirtualTime;

TEST(VirtualTime, LongOneShotFiresInOrderWithOtherDueTimers)
{
    VirtualTime vt;
    QStringList log;
    Timer longShot(15000, false);
    Timer meter(500, true);
    QObject::connect(&longShot, &Timer::timeout, [&] {
        log << QStringLiteral("long@%1").arg(Timer::now());
        meter.stop();
    });
    QObject::connect(&meter, &Timer::timeout,
                     [&] { log << QStringLiteral("meter@%1").arg(Timer::now()); });
    longShot.start();
    meter.start();

    vt.advance(14999);
    EXPECT_FALSE(log.contains("long@15000"));
    EXPECT_EQ(log.size(), 29); // 500 .. 14500
    vt.advance(1);
    // Due in the same millisecond: the one scheduled first (the long shot at 0) runs first
    // and stops the meter that was re-armed at 14500.
    EXPECT_EQ(log.last(), QStringLiteral("long@15000"));
    EXPECT_FALSE(meter.isActive());
    vt.advance(5000);
    EXPECT_EQ(log.size(), 30);
}

TEST(VirtualTime, TimerStartedInsideCallbackFiresWithinTheSameAdvance)
{
    VirtualTime vt;
    int inner = 0;
    Timer::callLater(100, nullptr, [&] { Timer::callLater(50, nullptr, [&] { ++inner; }); });
    vt.advance(150);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(vt.now(), 150);
}

TEST(VirtualTime, CallLaterWithDeadContextIsDroppedAndCancelWorks)
{
    VirtualTime vt;
    int calls = 0;
    auto *ctx = new QObject;
    Timer::callLater(10, ctx, [&] { ++calls; });
    const auto id = Timer::callLater(10, nullptr, [&] { calls += 100; });
    Timer::cancel(id);
    delete ctx;
    vt.advance(20);
    EXPECT_EQ(calls, 0);
}

TEST(VirtualTime, RestartingATimerMovesItsDueTime)
{
    VirtualTime vt;
    Timer t(1000, false);
    QSignalSpy spy(&t, &Timer::timeout);
    t.start();
    vt.advance(800);
    t.start(); // restart: now due at 1800
    vt.advance(900);
    EXPECT_EQ(spy.count(), 0);
    vt.advance(100);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(t.isActive());
}

TEST(VirtualTime, AnimationFollowsTheVirtualClock)
{
    VirtualTime vt(1);
    QObject target;
    target.setProperty("level", 1.0);
    QPropertyAnimation fade(&target, "level");
    fade.setStartValue(1.0);
    fade.setEndValue(0.0);
    fade.setDuration(350);
    QSignalSpy finished(&fade, &QAbstractAnimation::finished);
    fade.start();
    vt.advance(175);
    EXPECT_NEAR(target.property("level").toDouble(), 0.5, 0.02);
    EXPECT_EQ(finished.count(), 0);
    vt.advance(176);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_DOUBLE_EQ(target.property("level").toDouble(), 0.0);
}

TEST(VirtualTime, EpochClockMovesWithVirtualTime)
{
    VirtualTime vt;
    const qint64 before = Timer::epochMs();
    vt.advance(2500);
    EXPECT_EQ(Timer::epochMs() - before, 2500);
}
