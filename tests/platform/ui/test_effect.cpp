// Effects in virtual time: end events arrive when the clock passes the duration, in order
// inside groups, and never for a stopped effect.
#include "platform/time/virtualtime.h"
#include "platform/ui/effect.h"
#include "platform/ui/effectevent.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using vz::Effect;
using vz::EffectEvent;
using vz::Event;

namespace {

constexpr int kFrame = 16;

class EffectTest : public ::testing::Test {
protected:
    // Records "<name>@<ms>" when the effect ends.
    void logEnd(Effect *effect, const QString &name)
    {
        effect->addEventListener(EffectEvent::EVENT_EFFECTEND, [this, name, effect](Event &e) {
            EXPECT_EQ(static_cast<EffectEvent &>(e).effect(), effect);
            ends << name;
            endTimes << vt.now();
        });
    }

    vz::VirtualTime vt{kFrame};
    QQuickItem item;
    QQuickItem other;
    QStringList ends;
    QList<qint64> endTimes;
};

TEST_F(EffectTest, SlideOf350msEndsOnceWhenTheClockPassesItsDuration)
{
    Effect *slide = Effect::move(&item, {200, 100}, 350);
    QSignalSpy signal(slide, &Effect::effectEnd);
    logEnd(slide, QStringLiteral("slide"));
    slide->play();
    EXPECT_TRUE(slide->isPlaying());

    vt.advance(175);
    EXPECT_NEAR(item.x(), 100, 0.5);
    EXPECT_NEAR(item.y(), 50, 0.5);
    vt.advance(174);
    EXPECT_TRUE(ends.isEmpty());

    vt.advance(kFrame + 1);
    ASSERT_EQ(ends, QStringList({QStringLiteral("slide")}));
    EXPECT_GE(endTimes.at(0), 350);
    EXPECT_LE(endTimes.at(0), 350 + kFrame);
    EXPECT_EQ(item.position(), QPointF(200, 100));
    EXPECT_EQ(signal.count(), 1);
    EXPECT_FALSE(slide->isPlaying());

    vt.advance(5000);
    EXPECT_EQ(ends.size(), 1);
}

TEST_F(EffectTest, FadeEndsAtItsValueAndCanBePlayedAgain)
{
    Effect *fade = Effect::fade(&item, 0.0, 200);
    logEnd(fade, QStringLiteral("fade"));
    fade->play();
    vt.advance(100);
    EXPECT_NEAR(item.opacity(), 0.5, 0.01);
    vt.advance(100 + kFrame);
    EXPECT_EQ(ends.size(), 1);
    EXPECT_EQ(item.opacity(), 0.0);

    item.setOpacity(1.0);
    fade->play();
    vt.advance(200 + kFrame);
    EXPECT_EQ(ends.size(), 2);
    EXPECT_EQ(item.opacity(), 0.0);
}

TEST_F(EffectTest, ParallelMembersEndInTimeOrderBeforeTheGroup)
{
    Effect *fade = Effect::fade(&item, 0.0, 200);
    Effect *slide = Effect::move(&other, {50, 0}, 350);
    Effect *both = Effect::parallel({fade, slide});
    EXPECT_EQ(both->duration(), 350);
    logEnd(fade, QStringLiteral("fade"));
    logEnd(slide, QStringLiteral("slide"));
    logEnd(both, QStringLiteral("parallel"));
    both->play();

    vt.advance(400);
    EXPECT_EQ(ends, QStringList({QStringLiteral("fade"), QStringLiteral("slide"),
                                 QStringLiteral("parallel")}));
    ASSERT_EQ(endTimes.size(), 3);
    EXPECT_LE(endTimes.at(0), 200 + kFrame);
    EXPECT_GE(endTimes.at(1), 350);
    EXPECT_EQ(endTimes.at(1), endTimes.at(2));
    EXPECT_EQ(item.opacity(), 0.0);
    EXPECT_EQ(other.x(), 50);
}

TEST_F(EffectTest, SequenceWithADelayRunsInOrderUnderVirtualTime)
{
    Effect *fade = Effect::fade(&item, 0.0, 100);
    Effect *wait = Effect::delay(1000, &item);
    Effect *slide = Effect::move(&other, {80, 0}, 350);
    Effect *chain = Effect::sequence({fade, wait, slide});
    EXPECT_EQ(chain->duration(), 1450);
    logEnd(fade, QStringLiteral("fade"));
    logEnd(wait, QStringLiteral("delay"));
    logEnd(slide, QStringLiteral("slide"));
    logEnd(chain, QStringLiteral("sequence"));
    chain->play();

    vt.advance(1050);
    EXPECT_EQ(ends, QStringList({QStringLiteral("fade")}));
    EXPECT_EQ(other.x(), 0);
    vt.advance(500);
    EXPECT_EQ(ends, QStringList({QStringLiteral("fade"), QStringLiteral("delay"),
                                 QStringLiteral("slide"), QStringLiteral("sequence")}));
    EXPECT_GE(endTimes.last(), 1450);
    EXPECT_LE(endTimes.last(), 1450 + 3 * kFrame);
    EXPECT_EQ(other.x(), 80);
}

TEST_F(EffectTest, StopRaisesNothingAndEndJumpsToTheEnd)
{
    Effect *slide = Effect::move(&item, {100, 0}, 350);
    logEnd(slide, QStringLiteral("slide"));
    slide->play();
    vt.advance(100);
    slide->stop();
    const qreal stoppedAt = item.x();
    vt.advance(1000);
    EXPECT_TRUE(ends.isEmpty());
    EXPECT_EQ(item.x(), stoppedAt);

    slide->play();
    vt.advance(50);
    slide->end();
    EXPECT_EQ(ends.size(), 1);
    EXPECT_EQ(item.x(), 100);
    vt.advance(1000);
    EXPECT_EQ(ends.size(), 1);
}

TEST_F(EffectTest, PlayOnceDeletesTheEffectAfterItsEndEvent)
{
    QPointer<Effect> fade = Effect::fade(&item, 0.0, 200);
    logEnd(fade, QStringLiteral("fade"));
    fade->playOnce();
    vt.advance(200 + kFrame);
    EXPECT_EQ(ends.size(), 1);
    EXPECT_TRUE(fade.isNull());
}

TEST_F(EffectTest, AMemberPlaysOnlyThroughItsGroup)
{
    Effect *fade = Effect::fade(&item, 0.0, 200);
    Effect *group = Effect::parallel({fade});
    EXPECT_EQ(fade->parent(), group);
    fade->play();
    vt.advance(300);
    EXPECT_EQ(item.opacity(), 1.0);
}

TEST_F(EffectTest, EachKindReachesItsEndValue)
{
    QQmlEngine engine;
    QQmlComponent c(&engine);
    c.setData("import QtQuick\nRectangle { color: \"#000000\" }\n", QUrl("qrc:/test/Rect.qml"));
    std::unique_ptr<QObject> rect(c.create());
    ASSERT_TRUE(rect) << c.errorString().toStdString();

    struct Case {
        const char *name;
        Effect *effect;
        std::function<bool()> done;
    };
    const Case cases[] = {
        {"rotate", Effect::rotate(&item, 90, 350), [&] { return item.rotation() == 90; }},
        {"resize", Effect::resize(&other, {30, 40}, 350),
         [&] { return other.size() == QSizeF(30, 40); }},
        {"color", Effect::color(rect.get(), "color", QColor(0x33, 0x99, 0xcc), 350),
         [&] { return rect->property("color").value<QColor>() == QColor(0x33, 0x99, 0xcc); }},
        {"animate", Effect::animate(&item, "z", 5.0, 350), [&] { return item.z() == 5; }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        ends.clear();
        logEnd(k.effect, QString::fromUtf8(k.name));
        k.effect->play();
        vt.advance(200);
        EXPECT_FALSE(k.done());
        vt.advance(150 + kFrame);
        EXPECT_EQ(ends.size(), 1);
        EXPECT_TRUE(k.done());
    }
}

} // namespace
