#pragma once

#include "platform/events/eventdispatcher.h"
#include "whiteboard/strokes/strokelayer.h"
#include "whiteboard/strokes/strokeraster.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace vz {

// A board's strokes layer: one cached bitmap of the board's strokes (StrokeRaster), shown as
// square tiles, each its own texture. The item's size is the board content's size times the
// board's scale; the bitmap holds screen pixels (that times the device pixel ratio). A
// command repaints only the area it changes, and only the tiles over that area are handed
// to the scene again, so a stroke drawn or deleted costs the renderer its tiles, not the
// whole board. While the layer is hidden nothing is painted, and what changed is painted
// when it shows again. The board manager names it B + "_strokes_container" and puts
// it on layer 10 of the board's content container.
class StrokeLayerItem : public QQuickItem, public EventDispatcher, public StrokeLayer {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal contentWidth READ contentWidth WRITE setContentWidth NOTIFY geometryChanged)
    Q_PROPERTY(qreal contentHeight READ contentHeight WRITE setContentHeight NOTIFY geometryChanged)
    Q_PROPERTY(qreal contentScale READ contentScale WRITE setContentScale NOTIFY geometryChanged)

public:
    static constexpr const char *EVENT_CLEARCURRENTWITHEBOARD = "clearCurrentWitheboard";
    static constexpr int Layer = 10;
    // A tile's side, in bitmap pixels.
    static constexpr int TilePixels = 256;
    // The object name of board B's strokes layer.
    static QString layerId(const QString &boardId)
    {
        return boardId + QStringLiteral("_strokes_container");
    }

    explicit StrokeLayerItem(QQuickItem *parent = nullptr);
    ~StrokeLayerItem() override;

    qreal contentWidth() const { return m_contentSize.width(); }
    qreal contentHeight() const { return m_contentSize.height(); }
    qreal contentScale() const { return m_scale; }
    void setContentWidth(qreal width);
    void setContentHeight(qreal height);
    // Screen pixels per content unit.
    void setContentScale(qreal scale);
    void setContentSize(const QSizeF &size);
    // The part of the board on screen, in content units (the viewport over a zoomed board);
    // a scale change paints only that part, the rest when it is set to show it. A null
    // rectangle (the default) stands for the whole board.
    Q_INVOKABLE void setVisibleArea(const QRectF &contentArea)
    {
        m_raster.setVisibleArea(contentArea);
    }
    // For tests and hosts without a window: the pixels per screen pixel to paint at.
    void setDevicePixelRatio(qreal ratio);

    // StrokeLayer
    void addStroke(const StrokePtr &stroke) override;
    void removeStrokes(const StrokeList &strokes) override;
    void strokeMoved(const Stroke &stroke, const QRectF &oldPaintBounds) override;
    void raiseClearBoard() override;

    const StrokeRaster &raster() const { return m_raster; }

Q_SIGNALS:
    void geometryChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    EventDispatcher *naturalEventParent() const override;

private:
    void applyGeometry();
    void tilesPainted(const QRect &pixels);

    StrokeRaster m_raster;
    QSizeF m_contentSize;
    qreal m_scale = 1;
    qreal m_devicePixelRatio = 0; // 0: the window's
    qreal m_pixelRatio = 1;       // the one painted at
    // Per tile of the bitmap (row by row): painted since the tiles were last handed over, and
    // painted at all since the bitmap was made (for the bitmap of m_tilesGeneration).
    std::vector<char> m_tilesChanged;
    std::vector<char> m_tilesInked;
    quint64 m_tilesGeneration = 0;
};

} // namespace vz
