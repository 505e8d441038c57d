#include "room/controllers/columnlayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vz;
using Window = ColumnLayout::Window;
using Kind = ColumnLayout::Step::Kind;

namespace {

constexpr Window Chat = Window::Chat;
constexpr Window Video = Window::Video;
constexpr Window Board = Window::Whiteboard;

// W = 1000; the video window's minimum is 280 + 4 x 5 = 300 with up to three streaming windows.
ColumnLayout::Facts tablet(int streamingWindows = 2)
{
    ColumnLayout::Facts f;
    f.isPhone = false;
    f.screenWidth = 1000;
    f.streamingWindowsCount = streamingWindows;
    f.videosMinWidth = 280;
    f.baseContainerPadding = 5;
    return f;
}

ColumnLayout::Facts phone()
{
    ColumnLayout::Facts f = tablet();
    f.isPhone = true;
    f.screenWidth = 400;
    return f;
}

ColumnLayout::Arrangement start(const ColumnLayout::Facts &facts)
{
    return ColumnLayout::settle({}, ColumnLayout::initialLayout(facts));
}

std::string describe(const ColumnLayout::Arrangement &a)
{
    std::string out;
    for (int i = 0; i < 3; ++i) {
        out += ColumnLayout::windowName(a.windows[i]).toStdString() + "(" +
               std::to_string(int(a.widths[i])) + (a.focus[i] ? ",F" : "") + ") ";
    }
    return out + "x=" + std::to_string(int(a.containerX));
}

std::vector<Kind> kinds(const ColumnLayout::Plan &plan)
{
    std::vector<Kind> out;
    for (const auto &s : plan)
        out.push_back(s.kind);
    return out;
}

int count(const ColumnLayout::Plan &plan, Kind kind)
{
    int n = 0;
    for (const auto &s : plan)
        n += s.kind == kind;
    return n;
}

} // namespace

TEST(ColumnLayout, FirstLayoutOnPhoneAndTablet)
{
    const auto p = start(phone());
    EXPECT_EQ(describe(p), "chat(400) video(400,F) whiteboard(400) x=-400");

    const auto t = start(tablet());
    // The video window in the centre does not get the focus at the first layout.
    EXPECT_EQ(describe(t), "chat(1000) video(300) whiteboard(700,F) x=-1000");
}

TEST(ColumnLayout, MinimumWidths)
{
    const ColumnLayout::Windows chatVideoBoard{Chat, Video, Board};
    const ColumnLayout::Windows boardChatVideo{Board, Chat, Video};
    const ColumnLayout::Windows videoBoardChat{Video, Board, Chat};
    struct Row {
        const char *name;
        ColumnLayout::Facts facts;
        ColumnLayout::Windows placement;
        Window window;
        qreal expected;
    };
    const Row rows[] = {
        {"phone: the width given", phone(), chatVideoBoard, Video, 1000},
        {"video, few streams", tablet(3), chatVideoBoard, Video, 300},
        {"video, four streams: half", tablet(4), chatVideoBoard, Video, 500},
        {"chat centre, video right", tablet(), boardChatVideo, Chat, 700},
        {"chat elsewhere: half", tablet(), chatVideoBoard, Chat, 500},
        {"board right of video", tablet(), chatVideoBoard, Board, 700},
        {"board right of video, many streams", tablet(5), chatVideoBoard, Board, 500},
        {"board elsewhere: half", tablet(), videoBoardChat, Board, 500},
        {"no window", tablet(), chatVideoBoard, Window::None, 0},
    };
    for (const Row &r : rows) {
        EXPECT_DOUBLE_EQ(ColumnLayout::minWindowWidth(r.facts, r.placement, r.window, 1000),
                         r.expected)
            << r.name;
    }
}

// The tablet's cycle of six arrangements, left swipes forwards.
TEST(ColumnLayout, TabletLeftSwipesWalkTheCycle)
{
    const auto f = tablet();
    const char *expected[] = {
        "video(300) whiteboard(1000,F) chat(1000) x=-300", // board full
        "video(300) whiteboard(500,F) chat(500,F) x=-300", // board and chat
        "whiteboard(500) chat(1000,F) video(300) x=-500",  // chat full
        "whiteboard(500) chat(700,F) video(300,F) x=-500", // chat and video
        "chat(700) video(1000,F) whiteboard(500) x=-700",  // video full
        "chat(700) video(300,F) whiteboard(700,F) x=-700", // video and board
    };
    auto a = start(f);
    for (const char *want : expected) {
        a = ColumnLayout::settle(a, ColumnLayout::moveLeft(f, a, false));
        EXPECT_EQ(describe(a), want);
    }
}

TEST(ColumnLayout, TabletRightSwipesWalkTheCycleBackwards)
{
    const auto f = tablet();
    const char *expected[] = {
        "chat(1000) video(1000,F) whiteboard(700) x=-1000", // video full
        "whiteboard(700) chat(700,F) video(300,F) x=-700",  // chat and video
        "whiteboard(700) chat(1000,F) video(300) x=-700",   // chat full
        "video(300) whiteboard(500,F) chat(500,F) x=-300",  // board and chat
        "video(300) whiteboard(1000,F) chat(500) x=-300",   // board full
        "chat(500) video(300,F) whiteboard(700,F) x=-500",  // video and board
    };
    auto a = start(f);
    for (const char *want : expected) {
        a = ColumnLayout::settle(a, ColumnLayout::moveRight(f, a, false));
        EXPECT_EQ(describe(a), want);
    }
}

TEST(ColumnLayout, TabletRightSwipeUndoesALeftSwipe)
{
    const auto f = tablet();
    auto a = start(f);
    // Walk into every arrangement of the cycle, then check that right undoes left there.
    for (int i = 0; i < 6; ++i) {
        a = ColumnLayout::settle(a, ColumnLayout::moveLeft(f, a, false));
        const auto left = ColumnLayout::settle(a, ColumnLayout::moveLeft(f, a, false));
        const auto back = ColumnLayout::settle(left, ColumnLayout::moveRight(f, left, false));
        EXPECT_EQ(back.windows, a.windows) << describe(a);
        EXPECT_EQ(back.focus, a.focus) << describe(a);
        // What shows: the centre column, and the right one when the centre is narrower.
        EXPECT_DOUBLE_EQ(back.widths[1], a.widths[1]) << describe(a);
        if (a.widths[1] < 1000) {
            EXPECT_DOUBLE_EQ(back.widths[2], a.widths[2]) << describe(a);
        }
    }
}

TEST(ColumnLayout, TabletMinimizeAndMaximize)
{
    const auto f = tablet();
    const auto videoAndBoard = start(f);
    // A left swipe from the first layout rotates at once: the board widens into full width.
    const auto toBoardFull = ColumnLayout::moveLeft(f, videoAndBoard, false);
    EXPECT_EQ(count(toBoardFull, Kind::Maximize), 1);
    EXPECT_EQ(count(toBoardFull, Kind::Minimize), 0);
    EXPECT_EQ(count(toBoardFull, Kind::AnimateContainerX), 1);

    // A right swipe from it widens the video window without rotating.
    const auto toVideoFull = ColumnLayout::moveRight(f, videoAndBoard, false);
    EXPECT_EQ(kinds(toVideoFull), (std::vector<Kind>{Kind::Maximize, Kind::AnimateColumnWidth,
                                                     Kind::SetFocus, Kind::UpdateStrips}));
    EXPECT_EQ(count(toVideoFull, Kind::Place), 0);

    // Shrinking in place sends "minimize" to the centre before its width moves.
    const auto boardFull = ColumnLayout::settle(videoAndBoard, toBoardFull);
    const auto shrink = ColumnLayout::moveLeft(f, boardFull, false);
    ASSERT_GE(shrink.size(), 2u);
    EXPECT_EQ(shrink[0].kind, Kind::Minimize);
    EXPECT_EQ(shrink[0].column, ColumnLayout::Centre);
    EXPECT_EQ(shrink[1].kind, Kind::AnimateColumnWidth);
    EXPECT_EQ(count(shrink, Kind::AnimateContainerX), 0) << "the container does not move";

    // A right swipe from video full brings the chat in beside a narrowing video window.
    const auto videoFull = ColumnLayout::settle(videoAndBoard, toVideoFull);
    const auto back = ColumnLayout::moveRight(f, videoFull, false);
    EXPECT_EQ(count(back, Kind::Minimize), 1);
    for (const auto &s : back) {
        if (s.kind == Kind::Minimize) {
            EXPECT_EQ(s.column, ColumnLayout::Right);
        }
    }
}

TEST(ColumnLayout, PhoneSwipes)
{
    const auto f = phone();
    auto a = start(f);
    const auto left = ColumnLayout::settle(a, ColumnLayout::moveLeft(f, a, false));
    EXPECT_EQ(describe(left), "video(400) whiteboard(400,F) chat(400) x=-400");
    const auto right = ColumnLayout::settle(a, ColumnLayout::moveRight(f, a, false));
    EXPECT_EQ(describe(right), "whiteboard(400) chat(400,F) video(400) x=-400");

    // No "minimize" or "maximize" on a phone, and three swipes return to the first window.
    for (bool toLeft : {true, false}) {
        auto b = start(f);
        for (int i = 0; i < 3; ++i) {
            const auto plan =
                toLeft ? ColumnLayout::moveLeft(f, b, false) : ColumnLayout::moveRight(f, b, false);
            EXPECT_EQ(count(plan, Kind::Minimize) + count(plan, Kind::Maximize), 0);
            b = ColumnLayout::settle(b, plan);
        }
        EXPECT_EQ(b.windows[1], Video) << (toLeft ? "left" : "right");
    }
}

TEST(ColumnLayout, RotationKeepsThePictureBeforeTheSlide)
{
    // Right before the slide starts the screen shows what it showed: the old centre window
    // starts at the screen's left edge.
    const auto f = tablet();
    const auto a = start(f);
    const auto plan = ColumnLayout::moveLeft(f, a, false);
    ColumnLayout::Arrangement mid = a;
    for (const auto &s : plan) {
        if (s.kind == Kind::AnimateContainerX)
            break;
        mid = ColumnLayout::settle(mid, {s});
    }
    EXPECT_DOUBLE_EQ(mid.containerX, 0);
    EXPECT_EQ(mid.windows[0], Video);

    const auto videoFull = ColumnLayout::settle(a, ColumnLayout::moveRight(f, a, false));
    const auto back = ColumnLayout::moveRight(f, videoFull, false);
    mid = videoFull;
    for (const auto &s : back) {
        if (s.kind == Kind::AnimateContainerX)
            break;
        mid = ColumnLayout::settle(mid, {s});
    }
    // The video window (old centre, now right) starts at the screen's left edge.
    EXPECT_DOUBLE_EQ(mid.containerX + mid.widths[0] + mid.widths[1], 0);
    EXPECT_EQ(mid.windows[2], Video);
}

TEST(ColumnLayout, MidSlideSwipeStartsFromThatMoment)
{
    // A swipe while the board still widens: the step reads the widths of that moment.
    const auto f = tablet();
    ColumnLayout::Arrangement a{{Video, Board, Chat}, {300, 640, 1000}, -180, {false, true, false}};
    // Not yet full width, so a left swipe rotates rather than shrinking in place.
    const auto plan = ColumnLayout::moveLeft(f, a, false);
    EXPECT_EQ(count(plan, Kind::Place), 1);
    const auto after = ColumnLayout::settle(a, plan);
    EXPECT_EQ(describe(after), "whiteboard(640) chat(1000,F) video(300) x=-640");
}

TEST(ColumnLayout, StrokeEditorOnlyHighlightsDone)
{
    const auto f = tablet();
    const auto a = start(f);
    for (const auto &plan :
         {ColumnLayout::moveLeft(f, a, true), ColumnLayout::moveRight(f, a, true)}) {
        EXPECT_EQ(kinds(plan), (std::vector<Kind>{Kind::HighlightDoneButton}));
        EXPECT_EQ(ColumnLayout::settle(a, plan), a);
    }
}

TEST(ColumnLayout, StreamsRelayout)
{
    auto f = tablet(2);
    const auto a = start(f);
    EXPECT_TRUE(ColumnLayout::streamsRelayout(f, a).empty()) << "two streaming windows";
    EXPECT_TRUE(ColumnLayout::streamsRelayout(tablet(5), a).empty()) << "five";
    EXPECT_TRUE(ColumnLayout::streamsRelayout(tablet(3), ColumnLayout::Arrangement{}).empty())
        << "not laid out yet";

    // Four streaming windows: the video minimum becomes half the width; video and board split.
    f = tablet(4);
    const auto plan = ColumnLayout::streamsRelayout(f, a);
    EXPECT_EQ(count(plan, Kind::AnimateColumnWidth) + count(plan, Kind::AnimateContainerX) +
                  count(plan, Kind::Place),
              0)
        << "nothing moves or is animated";
    EXPECT_EQ(describe(ColumnLayout::settle(a, plan)),
              "chat(1000) video(500) whiteboard(500,F) x=-1000");

    // Video in the left column: that column becomes W wide and the container moves to -W.
    const ColumnLayout::Arrangement videoLeft{
        {Video, Board, Chat}, {300, 1000, 1000}, -300, {false, true, false}};
    EXPECT_EQ(
        describe(ColumnLayout::settle(videoLeft, ColumnLayout::streamsRelayout(f, videoLeft))),
        "video(1000) whiteboard(1000,F) chat(1000) x=-1000");

    // Video in the right column beside chat.
    const ColumnLayout::Arrangement chatAndVideo{
        {Board, Chat, Video}, {500, 700, 300}, -500, {false, true, true}};
    EXPECT_EQ(describe(ColumnLayout::settle(chatAndVideo,
                                            ColumnLayout::streamsRelayout(f, chatAndVideo))),
              "whiteboard(500) chat(500,F) video(500,F) x=-500");
}

TEST(ColumnLayout, ChatToFront)
{
    const auto f = tablet();
    const auto a = ColumnLayout::settle(start(f), ColumnLayout::chatToFront(f));
    EXPECT_EQ(describe(a), "whiteboard(1000) chat(1000,F) video(1000) x=-1000");
    // The next left swipe shrinks chat to W - m and the video column to m.
    const auto next = ColumnLayout::settle(a, ColumnLayout::moveLeft(f, a, false));
    EXPECT_EQ(describe(next), "whiteboard(1000) chat(700,F) video(300,F) x=-1000");
}

TEST(ColumnLayout, EdgeStrips)
{
    using F = ColumnLayout::Focus;
    struct Row {
        const char *name;
        bool isPhone;
        ColumnLayout::Windows windows;
        F focus;
        ColumnLayout::Strips expected;
    };
    const Row rows[] = {
        {"phone, video centred",
         true,
         {Chat, Video, Board},
         {false, true, false},
         {false, false, false}},
        {"phone, board centred",
         true,
         {Video, Board, Chat},
         {false, true, false},
         {true, true, false}},
        {"tablet, video and board",
         false,
         {Chat, Video, Board},
         {false, true, true},
         {true, true, false}},
        {"tablet, first layout",
         false,
         {Chat, Video, Board},
         {false, false, true},
         {true, true, false}},
        {"tablet, board full",
         false,
         {Video, Board, Chat},
         {false, true, false},
         {true, true, false}},
        {"tablet, board and chat",
         false,
         {Video, Board, Chat},
         {false, true, true},
         {true, false, true}},
        {"tablet, chat full",
         false,
         {Board, Chat, Video},
         {false, true, false},
         {false, false, false}},
        {"tablet, video full",
         false,
         {Chat, Video, Board},
         {false, true, false},
         {false, false, false}},
    };
    for (const Row &r : rows)
        EXPECT_EQ(ColumnLayout::strips(r.isPhone, r.windows, r.focus), r.expected) << r.name;
}
