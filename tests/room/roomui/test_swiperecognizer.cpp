#include "room/controllers/swiperecognizer.h"

#include <gtest/gtest.h>

using namespace vz;

TEST(SwipeRecognizer, DistanceDirectionAndDuration)
{
    struct Row {
        const char *name;
        QPointF from, to;
        qint64 ms;
        int offsetX, offsetY; // 9: no swipe
    };
    const Row rows[] = {
        {"left", {300, 100}, {200, 110}, 200, -1, 0},
        {"right", {100, 100}, {180, 90}, 200, 1, 0},
        {"up", {100, 500}, {105, 400}, 200, 0, -1},
        {"down", {100, 100}, {90, 150}, 200, 0, 1},
        {"exactly the distance", {100, 100}, {140, 100}, 200, 1, 0},
        {"too short", {100, 100}, {139, 100}, 200, 9, 9},
        {"diagonal", {100, 100}, {180, 160}, 200, 9, 9},
        {"just dominant enough", {100, 100}, {180, 140}, 200, 1, 0},
        {"too slow", {100, 100}, {400, 100}, 1001, 9, 9},
        {"at the time limit", {100, 100}, {400, 100}, 1000, 1, 0},
        {"a tap", {100, 100}, {100, 100}, 50, 9, 9},
    };
    for (const Row &r : rows) {
        SwipeRecognizer rec;
        rec.press(r.from, 1000);
        rec.move((r.from + r.to) / 2, 1000 + r.ms / 2);
        const auto swipe = rec.release(r.to, 1000 + r.ms);
        if (r.offsetX == 9) {
            EXPECT_FALSE(swipe.has_value()) << r.name;
            continue;
        }
        ASSERT_TRUE(swipe.has_value()) << r.name;
        EXPECT_EQ(swipe->offsetX, r.offsetX) << r.name;
        EXPECT_EQ(swipe->offsetY, r.offsetY) << r.name;
        EXPECT_EQ(swipe->start, r.from) << r.name;
        EXPECT_FALSE(rec.isTracking());
    }
}

TEST(SwipeRecognizer, CancelAndRestart)
{
    SwipeRecognizer rec;
    rec.press({300, 100}, 0);
    rec.move({200, 100}, 100);
    rec.cancel();
    EXPECT_FALSE(rec.release({100, 100}, 200).has_value()) << "a cancelled stroke makes nothing";

    // A release without a press, then a new press that forgets an unfinished stroke.
    EXPECT_FALSE(rec.release({100, 100}, 300).has_value());
    rec.press({500, 100}, 400);
    rec.press({100, 100}, 2000);
    const auto swipe = rec.release({300, 100}, 2100);
    ASSERT_TRUE(swipe.has_value());
    EXPECT_EQ(swipe->offsetX, 1);
}

TEST(SwipeRecognizer, ThresholdsCanBeChanged)
{
    SwipeRecognizer::Thresholds loose;
    loose.minDistance = 10;
    loose.directionRatio = 1;
    loose.maxDurationMs = 5000;
    EXPECT_TRUE(SwipeRecognizer::classify({0, 0}, {12, 11}, 4000, loose).has_value());
    EXPECT_FALSE(SwipeRecognizer::classify({0, 0}, {12, 11}, 4000, {}).has_value());
    // A zero threshold still needs movement.
    loose.minDistance = 0;
    EXPECT_FALSE(SwipeRecognizer::classify({5, 5}, {5, 5}, 10, loose).has_value());
}
