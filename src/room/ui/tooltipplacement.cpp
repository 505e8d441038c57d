#include "tooltipplacement.h"

#include <algorithm>

namespace vz {

int TooltipPlacement::alignmentFactor(const QString &word)
{
    if (word == QLatin1String("top") || word == QLatin1String("left"))
        return -1;
    if (word == QLatin1String("bottom") || word == QLatin1String("right"))
        return 1;
    return 0;
}

namespace {

// Keeps a span [s, s + size) inside [0, limit) with margin p; the left/top rule wins.
qreal clampShift(qreal s, qreal size, qreal limit, qreal p)
{
    qreal shift = 0;
    if (s + size > limit)
        shift = limit - (s + size) - p;
    if (s < 0)
        shift = -s + p;
    return shift;
}

} // namespace

TooltipPlacement::Result TooltipPlacement::compute(const Input &in)
{
    Result r;
    const qreal w = in.label.width();
    const qreal h = in.label.height();
    const qreal p = in.padding;
    r.width = w;
    r.height = h;

    // Centred on the target's top-left corner, then pushed out by the alignment.
    QPointF s = in.targetTopLeft - QPointF(w / 2, h / 2);
    s.rx() += in.horizontalFactor * (w / 2 + p);
    s.ry() += in.verticalFactor * (h / 2 + p);

    const qreal dx = clampShift(s.x(), w, in.screen.width(), p);
    const qreal dy = clampShift(s.y(), h, in.screen.height(), p);

    r.screenPos = s + QPointF(dx, dy);
    r.position = r.screenPos - in.containerOrigin;

    // Arrow: points at the middle of the target unless the target's left edge
    // lies in the bubble's left half, and stays clear of the bubble's right end.
    const qreal groupWidth = in.bubbleGroupWidth < 0 ? w : in.bubbleGroupWidth;
    const qreal t = in.targetTopLeft.x() - r.screenPos.x();
    const qreal sign = t >= groupWidth / 2 ? 1 : -1;
    const qreal a = std::min(groupWidth - ArrowEdgeInset, t + sign * in.targetWidth / 2);
    const qreal b = h;
    r.targetX = t;
    r.arrowTip = QPointF(a, b + ArrowDepth);
    r.tipShadow = QPointF(a, b - TipShadowOffset);
    r.arrow = QPolygonF({QPointF(a - ArrowHalfWidth, b), QPointF(a + ArrowHalfWidth, b),
                         QPointF(a, b + ArrowDepth)});
    return r;
}

} // namespace vz
