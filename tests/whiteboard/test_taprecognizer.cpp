// Taps from point sequences: single taps 300 ms after their release, double taps at the second
// release, and the 10 px tolerance along each axis.
#include "boardfixture.h"
#include "whiteboard/taprecognizer.h"

#include <QPointF>

namespace {

using vz::TapRecognizer;

// One entry of a scripted gesture. Only Wait uses ms, and it ignores the point; the other kinds
// take no time of their own.
struct Step {
    enum Kind { Down, Move, Up, Wait } kind;
    QPointF at;
    qint64 ms = 0;
};

// Turns scripted steps into calls on the recognizer and writes each signal down with the virtual
// time at which it came, such as "single@300".
class TapTest : public vz::test::BoardTest {
protected:
    TapTest()
    {
        QObject::connect(&taps, &TapRecognizer::singleTap,
                         [this] { heard << QStringLiteral("single@%1").arg(vt.now()); });
        QObject::connect(&taps, &TapRecognizer::doubleTap,
                         [this] { heard << QStringLiteral("double@%1").arg(vt.now()); });
    }
    void run(const std::vector<Step> &steps)
    {
        for (const Step &s : steps) {
            switch (s.kind) {
            case Step::Down:
                taps.down(s.at);
                break;
            case Step::Move:
                taps.move(s.at);
                break;
            case Step::Up:
                taps.up(s.at);
                break;
            case Step::Wait:
                vt.advance(s.ms);
                break;
            }
        }
        // Outlasts the 300 ms wait, so a single tap still pending is heard within its own case.
        vt.advance(1000);
    }
    TapRecognizer taps;
};

Step down(qreal x = 100, qreal y = 100)
{
    return {Step::Down, {x, y}};
}
Step move(qreal x, qreal y)
{
    return {Step::Move, {x, y}};
}
Step up(qreal x = 100, qreal y = 100)
{
    return {Step::Up, {x, y}};
}
Step wait(qint64 ms)
{
    return {Step::Wait, {}, ms};
}

TEST_F(TapTest, TapsAndDoubleTapsByTheTimeBetweenReleases)
{
    // Times count from the start of the case. At 350 ms apart the first tap is reported at 300,
    // before the second press, and the second release at 350 gives 350 + 300 = 650. In the third
    // case the drag neither counts as a tap nor drops the waiting one, so the releases at 0 and
    // 150 pair up.
    const struct {
        const char *what;
        std::vector<Step> steps;
        QStringList expected;
    } cases[] = {
        {"releases 250 ms apart",
         {down(), up(), wait(200), down(), wait(50), up()},
         {"double@250"}},
        {"releases 350 ms apart",
         {down(), up(), wait(300), down(), wait(50), up()},
         {"single@300", "single@650"}},
        {"tap, drag, tap within 300 ms",
         {down(), up(), wait(50), down(), move(200, 100), up(200, 100), wait(50), down(), wait(50),
          up()},
         {"double@150"}},
        {"a drag alone", {down(), move(150, 150), up(150, 150)}, {}},
    };
    for (const auto &c : cases) {
        heard.clear();
        taps.reset();
        // The clock runs on from case to case, so the start is subtracted from each recorded time.
        const qint64 start = vt.now();
        run(c.steps);
        QStringList relative;
        for (const QString &h : heard) {
            const auto parts = h.split('@');
            relative << QStringLiteral("%1@%2").arg(parts[0]).arg(parts[1].toLongLong() - start);
        }
        EXPECT_EQ(relative, c.expected) << c.what;
    }
}

TEST_F(TapTest, TenPixelsAlongEachAxisIsStillATap)
{
    // (10, 10) is about 14 px away in a straight line and still a tap, so each axis is judged
    // alone. 10.5 fails, so the distance is not rounded down first.
    const struct {
        QPointF wander;
        bool tap;
    } cases[] = {
        {{10, 10}, true}, {{-10, -10}, true}, {{11, 0}, false},
        {{0, 11}, false}, {{-11, 3}, false},  {{10.5, 0}, false},
    };
    for (const auto &c : cases) {
        heard.clear();
        taps.reset();
        taps.down({100, 100});
        taps.move(QPointF(100, 100) + c.wander);
        taps.up(QPointF(100, 100) + c.wander);
        // Advances by exactly the waiting time, which is enough for the single tap to be reported.
        vt.advance(TapRecognizer::DOUBLE_CLICK_TIMER);
        EXPECT_EQ(heard.size(), c.tap ? 1 : 0) << c.wander.x() << "," << c.wander.y();
    }
}

TEST_F(TapTest, ResetDropsTheWaitingTap)
{
    taps.down({1, 1});
    taps.up({1, 1});
    // Shows that a tap really was waiting; otherwise the silence after the reset would prove
    // nothing.
    EXPECT_TRUE(taps.isFirstTapWaiting());
    taps.reset();
    vt.advance(1000);
    EXPECT_TRUE(heard.isEmpty());
    EXPECT_FALSE(taps.isFirstTapWaiting());
}

} // namespace
