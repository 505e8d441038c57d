#pragma once

#include "stroke.h"

#include <QHash>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QRegion>
#include <QSizeF>

#include <cstdint>
#include <functional>
#include <vector>

namespace vz {

// The cached bitmap of a board's strokes, in screen pixels (content size x scale x device
// pixel ratio). Nothing repaints every stroke on a command: a new stroke is painted over
// what is there, and a removal or re-size repaints only the union of the old and new paint
// bounds, from the strokes that a coarse grid of content cells names there, in their
// order. A scale change repaints the area the strokes cover, or only the part of it inside
// the visible area when one is set, the rest as it comes into view. While suspended (the
// layer is hidden) the changed areas are only noted, and painted at resumption. A repaint over
// many strokes is shared among the threads of Qt's global thread pool while the calling
// thread waits for it (and paints a share itself): the strokes are only read meanwhile, and
// each thread writes pixels no other one does.
class StrokeRaster {
public:
    // The bitmap never grows beyond this many pixels; at a deeper zoom it holds fewer
    // pixels than the screen and is drawn magnified.
    static constexpr qint64 MaxPixels = qint64(32) * 1024 * 1024;
    // The grid's cell side, in content units, and the most cells along one side: a huge
    // board gets larger cells, so no stroke is ever listed in more than this squared.
    static constexpr double CellSize = 128;
    static constexpr double MaxCellsPerSide = 256;

    StrokeRaster();
    ~StrokeRaster();

    // The board content's size, in content units, and the screen pixels per content unit
    // (the board's scale times the device pixel ratio).
    void setGeometry(const QSizeF &contentSize, double pixelsPerUnit);
    QSizeF contentSize() const { return m_contentSize; }
    // The pixels per content unit the bitmap holds (below the asked one only at MaxPixels).
    double pixelsPerUnit() const { return m_pixelsPerUnit; }
    // The part of the board on screen, in content units (a null rectangle: all of it).
    void setVisibleArea(const QRectF &contentArea);
    QRectF visibleArea() const { return m_visible; }
    void setSuspended(bool suspended);
    bool suspended() const { return m_suspended; }

    void add(const StrokePtr &stroke);
    // Strokes not on the raster are skipped.
    void remove(const StrokeList &strokes);
    void moved(const Stroke &stroke, const QRectF &oldPaintBounds);

    qsizetype count() const { return qsizetype(m_entries.size()); }
    bool contains(const Stroke *stroke) const { return m_order.contains(stroke); }
    const QImage &image() const { return m_image; }
    // Counts the times the bitmap was made anew (cleared at another size or scale); what
    // was taken of an older one is stale.
    quint64 bitmapGeneration() const { return m_generation; }
    // The bitmap's pixels painted by the last change (empty when nothing was painted).
    QRect lastPainted() const { return m_lastPainted; }
    // Told every pixel rectangle the raster paints.
    void setPaintedHandler(std::function<void(const QRect &)> handler)
    {
        m_painted = std::move(handler);
    }

private:
    struct Entry {
        quint64 order;
        StrokePtr stroke;
        QRectF bounds; // paint bounds when indexed
    };
    QRect toPixels(const QRectF &content) const;
    QRectF visibleContent(const QRectF &content) const;
    void index(const Entry &entry);
    void unindex(const Entry &entry);
    Entry *find(quint64 order);
    void paintStroke(const Stroke &stroke);
    void repaint(const QRectF &content);
    // Clears `pixels` and paints `over` (in order) into it.
    void paintOver(const QRect &pixels, const std::vector<const Entry *> &over);
    void painted(const QRect &pixels);
    void paintStale();
    template <class F> void forCells(const QRectF &content, F &&f) const;

    QSizeF m_contentSize;
    double m_cellSize = CellSize;
    double m_pixelsPerUnit = 1;
    QImage m_image;
    bool m_suspended = false;
    QRectF m_pending;
    QRectF m_visible;
    QRegion m_stale;              // pixels not painted since the last geometry change
    std::vector<Entry> m_entries; // ascending order
    QHash<const Stroke *, quint64> m_order;
    QHash<quint64, std::vector<quint64>> m_grid; // cell -> orders of the strokes over it
    quint64 m_nextOrder = 0;
    quint64 m_generation = 0;
    QRect m_lastPainted;
    std::function<void(const QRect &)> m_painted;
};

} // namespace vz
