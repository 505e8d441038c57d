#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <vector>

namespace vz {

// The room's three column windows and the rules that arrange them in the sliding container's
// three columns (left, centre, right): where each window goes, how wide each column is, which
// windows have the focus, and how a swipe walks the arrangements. Pure rules without views: a
// step is planned from the arrangement of the moment (mid-slide widths included) as a list of
// steps, which the room UI controller carries out on the room view in order.
class ColumnLayout {
public:
    enum class Window { None, Chat, Video, Whiteboard };
    static constexpr int Left = 0;
    static constexpr int Centre = 1;
    static constexpr int Right = 2;

    using Windows = std::array<Window, 3>;
    using Widths = std::array<qreal, 3>;
    using Focus = std::array<bool, 3>;

    // What the rules read from the room.
    struct Facts {
        bool isPhone = true;
        qreal screenWidth = 0;          // W
        int streamingWindowsCount = 0;  // CurrentStreamingWindowsCount
        qreal videosMinWidth = 0;       // VideosMinWidth
        qreal baseContainerPadding = 0; // BaseContainerPadding
    };

    // The columns as they are: the window in each, each column's width, the container's x and
    // the windows' focus flags, column by column.
    struct Arrangement {
        Windows windows{Window::None, Window::None, Window::None};
        Widths widths{0, 0, 0};
        qreal containerX = 0;
        Focus focus{false, false, false};
        bool operator==(const Arrangement &) const = default;
    };

    struct Step {
        enum class Kind {
            HighlightDoneButton, // the stroke editor is open: only its Done button is highlighted
            SetContainerX,       // value
            Place,               // windows and widths, left to right
            SetColumnWidth,      // column, value; at once
            AnimateColumnWidth,  // column, value; over SlideDurationMs
            AnimateContainerX,   // value; over SlideDurationMs
            Minimize,            // "minimize" to the window in column
            Maximize,            // "maximize" to the window in column
            SetFocus,            // focus, left, centre, right in that order
            UpdateStrips,        // the edge strips and the whiteboard-and-chat flag
        };
        Kind kind;
        int column = -1;
        qreal value = 0;
        Windows windows{};
        Widths widths{};
        Focus focus{};
    };
    using Plan = std::vector<Step>;

    // DefaultAnimationDuration.
    static constexpr int SlideDurationMs = 350;

    // The minimum width of a window placed as `placement` says, for a room `width` wide.
    static qreal minWindowWidth(const Facts &facts, const Windows &placement, Window window,
                                qreal width);
    // The video window's minimum (m).
    static qreal videoMinWidth(const Facts &facts, qreal width);

    static Plan initialLayout(const Facts &facts);
    static Plan moveLeft(const Facts &facts, const Arrangement &now, bool strokesEditorOpen);
    static Plan moveRight(const Facts &facts, const Arrangement &now, bool strokesEditorOpen);
    static Plan streamsRelayout(const Facts &facts, const Arrangement &now);
    static Plan chatToFront(const Facts &facts);

    // The arrangement once every step of `plan` ran and every animation ended.
    static Arrangement settle(Arrangement now, const Plan &plan);

    struct Strips {
        bool left = false;
        bool right = false;
        bool whiteboardAndChat = false; // IsVisibleWhiteboardAndChat
        bool operator==(const Strips &) const = default;
    };
    // Which edge strips take touches, from the windows in the columns and their focus.
    static Strips strips(bool isPhone, const Windows &windows, const Focus &focus);

    static QString windowName(Window window);

    // Widths compared as the rules compare them: equal within a thousandth of a pixel.
    static bool sameWidth(qreal a, qreal b);
};

} // namespace vz
