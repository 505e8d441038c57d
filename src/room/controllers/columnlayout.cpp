#include "columnlayout.h"

#include <cmath>

namespace vz {

using Step = ColumnLayout::Step;
using Kind = ColumnLayout::Step::Kind;

namespace {

Step step(Kind kind)
{
    Step s{kind};
    return s;
}

Step columnStep(Kind kind, int column, qreal value)
{
    Step s{kind};
    s.column = column;
    s.value = value;
    return s;
}

Step valueStep(Kind kind, qreal value)
{
    Step s{kind};
    s.value = value;
    return s;
}

Step placeStep(const ColumnLayout::Windows &windows, const ColumnLayout::Widths &widths)
{
    Step s{Kind::Place};
    s.windows = windows;
    s.widths = widths;
    return s;
}

Step focusStep(bool left, bool centre, bool right)
{
    Step s{Kind::SetFocus};
    s.focus = {left, centre, right};
    return s;
}

} // namespace

bool ColumnLayout::sameWidth(qreal a, qreal b)
{
    return std::abs(a - b) < 0.001;
}

qreal ColumnLayout::videoMinWidth(const Facts &facts, qreal width)
{
    if (facts.streamingWindowsCount <= 3)
        return facts.videosMinWidth + 4 * facts.baseContainerPadding;
    return width / 2;
}

qreal ColumnLayout::minWindowWidth(const Facts &facts, const Windows &placement, Window window,
                                   qreal width)
{
    if (facts.isPhone)
        return width;
    switch (window) {
    case Window::Video:
        return videoMinWidth(facts, width);
    case Window::Chat:
        if (placement[Centre] == Window::Chat && placement[Right] == Window::Video)
            return width - videoMinWidth(facts, width);
        return width / 2;
    case Window::Whiteboard:
        if (placement[Centre] == Window::Video && placement[Right] == Window::Whiteboard)
            return width - videoMinWidth(facts, width);
        return width / 2;
    case Window::None:
        break;
    }
    return 0;
}

ColumnLayout::Plan ColumnLayout::initialLayout(const Facts &facts)
{
    const qreal W = facts.screenWidth;
    const Windows order{Window::Chat, Window::Video, Window::Whiteboard};
    Plan plan;
    if (facts.isPhone) {
        plan.push_back(placeStep(order, {W, W, W}));
        plan.push_back(focusStep(false, true, false));
    } else {
        const qreal m = videoMinWidth(facts, W);
        plan.push_back(placeStep(order, {W, m, W - m}));
        // The video window in the centre does not get the focus at the first layout.
        plan.push_back(focusStep(false, false, true));
    }
    plan.push_back(step(Kind::UpdateStrips));
    plan.push_back(valueStep(Kind::SetContainerX, -W));
    return plan;
}

ColumnLayout::Plan ColumnLayout::moveLeft(const Facts &facts, const Arrangement &now,
                                          bool strokesEditorOpen)
{
    if (strokesEditorOpen)
        return {step(Kind::HighlightDoneButton)};
    const qreal W = facts.screenWidth;
    const auto &[L, C, R] = now.windows;
    const auto &[wL, wC, wR] = now.widths;
    const qreal c = minWindowWidth(facts, now.windows, C, W);
    const qreal r = minWindowWidth(facts, now.windows, R, W);
    Plan plan;
    if (sameWidth(wC, W) && !sameWidth(c, W)) {
        // A tablet showing one window: it narrows in place and the right one joins it.
        plan.push_back(columnStep(Kind::Minimize, Centre, 0));
        plan.push_back(columnStep(Kind::AnimateColumnWidth, Centre, c));
        if (!sameWidth(wR, r))
            plan.push_back(columnStep(Kind::AnimateColumnWidth, Right, r));
        plan.push_back(focusStep(false, true, c < W));
    } else {
        // Rotate: the same picture with the container at 0, then slide the right window in.
        plan.push_back(valueStep(Kind::SetContainerX, 0));
        plan.push_back(placeStep({C, R, L}, {wC, wR, wL}));
        plan.push_back(valueStep(Kind::AnimateContainerX, -wC));
        plan.push_back(columnStep(Kind::AnimateColumnWidth, Centre, W));
        if (wR < W && !sameWidth(wR, W))
            plan.push_back(columnStep(Kind::Maximize, Centre, 0));
        plan.push_back(focusStep(false, true, false));
    }
    plan.push_back(step(Kind::UpdateStrips));
    return plan;
}

ColumnLayout::Plan ColumnLayout::moveRight(const Facts &facts, const Arrangement &now,
                                           bool strokesEditorOpen)
{
    if (strokesEditorOpen)
        return {step(Kind::HighlightDoneButton)};
    const qreal W = facts.screenWidth;
    const auto &[L, C, R] = now.windows;
    const auto &[wL, wC, wR] = now.widths;
    Plan plan;
    if (sameWidth(wC, W)) {
        // Rotate the other way: the screen still shows the old centre window, now on the right.
        const Windows placed{R, L, C};
        plan.push_back(placeStep(placed, {wR, wL, wC}));
        plan.push_back(valueStep(Kind::SetContainerX, -(wR + wL)));
        const qreal r = minWindowWidth(facts, placed, C, W);
        if (!sameWidth(wC, r)) {
            // A tablet: the window that comes in from the left stands beside the old one.
            const qreal centre = minWindowWidth(facts, placed, L, W);
            plan.push_back(columnStep(Kind::SetColumnWidth, Centre, centre));
            plan.push_back(valueStep(Kind::SetContainerX, -(wR + centre)));
            plan.push_back(columnStep(Kind::Minimize, Right, 0));
            plan.push_back(columnStep(Kind::AnimateColumnWidth, Right, r));
        }
        plan.push_back(valueStep(Kind::AnimateContainerX, -wR));
        plan.push_back(focusStep(false, true, r < W && !sameWidth(r, W)));
    } else {
        // A tablet split: the centre window widens and pushes the right one off the screen.
        plan.push_back(columnStep(Kind::Maximize, Centre, 0));
        plan.push_back(columnStep(Kind::AnimateColumnWidth, Centre, W));
        plan.push_back(focusStep(false, true, false));
    }
    plan.push_back(step(Kind::UpdateStrips));
    return plan;
}

ColumnLayout::Plan ColumnLayout::streamsRelayout(const Facts &facts, const Arrangement &now)
{
    if (now.windows[Right] == Window::None)
        return {};
    if (facts.streamingWindowsCount != 3 && facts.streamingWindowsCount != 4)
        return {};
    const qreal W = facts.screenWidth;
    Plan plan;
    if (now.windows[Left] == Window::Video) {
        plan.push_back(columnStep(Kind::SetColumnWidth, Left, W));
        plan.push_back(valueStep(Kind::SetContainerX, -W));
    } else if ((now.windows[Right] == Window::Video || now.windows[Centre] == Window::Video) &&
               now.widths[Centre] < W && !sameWidth(now.widths[Centre], W)) {
        const qreal centre = minWindowWidth(facts, now.windows, now.windows[Centre], W);
        const qreal right = minWindowWidth(facts, now.windows, now.windows[Right], W);
        plan.push_back(columnStep(Kind::SetColumnWidth, Centre, centre));
        plan.push_back(columnStep(Kind::SetColumnWidth, Right, right));
    }
    return plan;
}

ColumnLayout::Plan ColumnLayout::chatToFront(const Facts &facts)
{
    const qreal W = facts.screenWidth;
    return {placeStep({Window::Whiteboard, Window::Chat, Window::Video}, {W, W, W}),
            focusStep(false, true, false), step(Kind::UpdateStrips),
            valueStep(Kind::SetContainerX, -W)};
}

ColumnLayout::Arrangement ColumnLayout::settle(Arrangement now, const Plan &plan)
{
    for (const Step &s : plan) {
        switch (s.kind) {
        case Kind::SetContainerX:
        case Kind::AnimateContainerX:
            now.containerX = s.value;
            break;
        case Kind::Place:
            now.windows = s.windows;
            now.widths = s.widths;
            break;
        case Kind::SetColumnWidth:
        case Kind::AnimateColumnWidth:
            now.widths[s.column] = s.value;
            break;
        case Kind::SetFocus:
            now.focus = s.focus;
            break;
        case Kind::HighlightDoneButton:
        case Kind::Minimize:
        case Kind::Maximize:
        case Kind::UpdateStrips:
            break;
        }
    }
    return now;
}

ColumnLayout::Strips ColumnLayout::strips(bool isPhone, const Windows &windows, const Focus &focus)
{
    const bool a = focus[Centre] && windows[Centre] == Window::Whiteboard;
    const bool b = focus[Right] && windows[Right] == Window::Whiteboard;
    const bool c = focus[Right] && windows[Right] == Window::Chat;
    Strips strips;
    if (isPhone) {
        strips.left = strips.right = windows[Centre] == Window::Whiteboard;
    } else {
        strips.left = a || b;
        strips.right = b || (a && !c);
    }
    strips.whiteboardAndChat = a && c;
    return strips;
}

QString ColumnLayout::windowName(Window window)
{
    switch (window) {
    case Window::Chat:
        return QStringLiteral("chat");
    case Window::Video:
        return QStringLiteral("video");
    case Window::Whiteboard:
        return QStringLiteral("whiteboard");
    case Window::None:
        break;
    }
    return QStringLiteral("none");
}

} // namespace vz
