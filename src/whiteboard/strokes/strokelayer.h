#pragma once

#include "stroke.h"

namespace vz {

// The surface a board's strokes are drawn on, as the commands see it. The layer keeps its
// own references to the strokes on it, so that a stroke list replaced with the board's
// content never leaves a dangling element behind.
class StrokeLayer {
public:
    virtual ~StrokeLayer();

    // Puts the stroke above everything on the layer.
    virtual void addStroke(const StrokePtr &stroke) = 0;
    // Takes the strokes off; strokes that are not on the layer are skipped.
    virtual void removeStrokes(const StrokeList &strokes) = 0;
    // The stroke, on the layer, was re-sized: what lay under oldPaintBounds (content units)
    // and under its new paint bounds is redrawn.
    virtual void strokeMoved(const Stroke &stroke, const QRectF &oldPaintBounds) = 0;
    // Raises the board-clear notice "clearCurrentWitheboard" (bubbling) from the layer.
    virtual void raiseClearBoard() = 0;
};

} // namespace vz
