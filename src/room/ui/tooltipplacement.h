#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QSizeF>
#include <QString>

namespace vz {

// Where a tooltip bubble goes, as a pure function of the sizes involved, so
// the edge cases (near an edge, wider than the screen) are a table in a test.
//
// All positions in Input are screen coordinates except where named; the
// container is assumed not to be scaled or rotated relative to the screen.
class TooltipPlacement {
public:
    struct Input {
        QSizeF label;                // the bubble's size (the label's laid-out size)
        QPointF targetTopLeft;       // the target's top-left corner on the screen, G
        qreal targetWidth = 0;       // the target's width
        QPointF containerOrigin;     // the container's top-left corner on the screen
        QSizeF screen;               // the application's width W and height H
        qreal padding = 0;           // the margin p (BaseContainerPadding)
        int horizontalFactor = 0;    // -1 left, 0 centre, 1 right
        int verticalFactor = 0;      // -1 top, 0 centre, 1 bottom
        qreal bubbleGroupWidth = -1; // width of the bubble group; < 0 means the label's width
    };

    struct Result {
        QPointF position;  // the control's position in the container's coordinates
        QPointF screenPos; // the same point on the screen
        qreal width = 0;
        qreal height = 0;
        qreal targetX = 0; // t: the target's left edge in the control's coordinates
        QPointF arrowTip;  // (a, b + 10): the tip of the downward arrow, in the control
        QPointF tipShadow; // (a, b - 5): where the arrow's shadow goes
        QPolygonF arrow;   // (a - 10, b), (a + 10, b), (a, b + 10)
    };

    static constexpr qreal ArrowHalfWidth = 10;
    static constexpr qreal ArrowDepth = 10;
    static constexpr qreal ArrowEdgeInset = 10;
    static constexpr qreal TipShadowOffset = 5;

    // "top"/"left" -> -1, "bottom"/"right" -> 1, anything else (centre, unset, unknown) -> 0.
    static int alignmentFactor(const QString &word);

    static Result compute(const Input &in);
};

} // namespace vz
