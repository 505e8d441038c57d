/*
 * Shows a board's strokes as scene graph tiles cut from one cached bitmap. Stroke commands go
 * straight to the raster, which reports painted pixels back through tilesPainted; that flags the
 * tiles they touch and asks for an update, and updatePaintNode then turns flagged tiles into
 * textures. Changes of size, scale, pixel ratio or window meet in applyGeometry, which sizes both
 * the item and the raster. A generation number ties the flags and the scene node to one bitmap, so
 * tiles of a replaced bitmap are dropped rather than mixed in.
 */
#include "strokelayeritem.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace vz {

namespace {

// The layer's tiles in the scene: one image node per tile that was ever painted, over the
// bitmap it was made from (its generation: a re-made bitmap drops every tile).
class StrokeTilesNode : public QSGNode {
public:
    ~StrokeTilesNode() override
    {
        // The image nodes go before the textures they show.
        while (QSGNode *child = firstChild()) {
            removeChildNode(child);
            delete child;
        }
    }
    quint64 generation = 0;
    double unit = 0; // item units a bitmap pixel spans
    std::vector<QSGImageNode *> tiles;
    std::vector<std::unique_ptr<QSGTexture>> textures;
};

// Rounds up, so a partly filled last tile counts: 600 pixels give (600 + 255) / 256 = 3 columns,
// the third only 88 pixels wide. A width of 0 gives none.
int tileColumns(const QSize &bitmap)
{
    return (bitmap.width() + StrokeLayerItem::TilePixels - 1) / StrokeLayerItem::TilePixels;
}

int tileRows(const QSize &bitmap)
{
    return (bitmap.height() + StrokeLayerItem::TilePixels - 1) / StrokeLayerItem::TilePixels;
}

} // namespace

StrokeLayerItem::StrokeLayerItem(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    setZ(Layer);
    m_raster.setPaintedHandler([this](const QRect &pixels) { tilesPainted(pixels); });
    applyGeometry();
}

StrokeLayerItem::~StrokeLayerItem() = default;

void StrokeLayerItem::setContentWidth(qreal width)
{
    setContentSize(QSizeF(width, m_contentSize.height()));
}

void StrokeLayerItem::setContentHeight(qreal height)
{
    setContentSize(QSizeF(m_contentSize.width(), height));
}

void StrokeLayerItem::setContentSize(const QSizeF &size)
{
    // NaN, infinite and negative sides become 0 here; a NaN let through would never equal the
    // stored size and would defeat the early return.
    const QSizeF sound(std::isfinite(size.width()) ? std::max(0.0, size.width()) : 0,
                       std::isfinite(size.height()) ? std::max(0.0, size.height()) : 0);
    if (sound == m_contentSize)
        return;
    m_contentSize = sound;
    applyGeometry();
}

void StrokeLayerItem::setContentScale(qreal scale)
{
    if (!std::isfinite(scale) || scale <= 0 || scale == m_scale)
        return;
    m_scale = scale;
    applyGeometry();
}

void StrokeLayerItem::setDevicePixelRatio(qreal ratio)
{
    m_devicePixelRatio = ratio > 0 ? ratio : 0;
    applyGeometry();
}

void StrokeLayerItem::applyGeometry()
{
    // A ratio set by hand wins over the window's; an item in no window yet paints at 1 until
    // ItemSceneChange brings it back here.
    const qreal dpr = m_devicePixelRatio > 0 ? m_devicePixelRatio
                      : window()             ? window()->effectiveDevicePixelRatio()
                                             : 1;
    // The item is sized without the device pixel ratio, the bitmap with it: content 800 wide at
    // scale 1.5 and ratio 2 makes an item 1200 wide and asks for 3 bitmap pixels per content unit.
    setSize(m_contentSize * m_scale);
    m_raster.setSuspended(!isVisible());
    m_raster.setGeometry(m_contentSize, m_scale * dpr);
    m_pixelRatio = dpr;
    update();
    Q_EMIT geometryChanged();
}

void StrokeLayerItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged)
        m_raster.setSuspended(!isVisible());
    else if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        applyGeometry();
}

EventDispatcher *StrokeLayerItem::naturalEventParent() const
{
    for (QQuickItem *p = parentItem(); p; p = p->parentItem()) {
        if (auto *dispatcher = dynamic_cast<EventDispatcher *>(p))
            return dispatcher;
    }
    return nullptr;
}

void StrokeLayerItem::addStroke(const StrokePtr &stroke)
{
    m_raster.add(stroke);
}

void StrokeLayerItem::removeStrokes(const StrokeList &strokes)
{
    m_raster.remove(strokes);
}

void StrokeLayerItem::strokeMoved(const Stroke &stroke, const QRectF &oldPaintBounds)
{
    m_raster.moved(stroke, oldPaintBounds);
}

void StrokeLayerItem::raiseClearBoard()
{
    dispatchEvent(QString::fromLatin1(EVENT_CLEARCURRENTWITHEBOARD), true);
}

void StrokeLayerItem::tilesPainted(const QRect &pixels)
{
    const QSize bitmap = m_raster.image().size();
    const int columns = tileColumns(bitmap);
    // A new bitmap may have another tile grid, so both flag arrays are resized and cleared before
    // anything is indexed with the new column count.
    if (m_tilesGeneration != m_raster.bitmapGeneration()) {
        m_tilesGeneration = m_raster.bitmapGeneration();
        m_tilesChanged.assign(size_t(columns) * tileRows(bitmap), 0);
        m_tilesInked.assign(m_tilesChanged.size(), 0);
    }
    const QRect on = pixels.intersected(QRect(QPoint(0, 0), bitmap));
    if (!on.isEmpty()) {
        // QRect's right and bottom are the last pixels inside, hence <=: pixels 250 to 260 touch
        // columns 0 and 1.
        for (int row = on.top() / TilePixels; row <= on.bottom() / TilePixels; ++row) {
            for (int column = on.left() / TilePixels; column <= on.right() / TilePixels; ++column) {
                m_tilesChanged[size_t(row) * columns + column] = 1;
                m_tilesInked[size_t(row) * columns + column] = 1;
            }
        }
    }
    update();
}

QSGNode *StrokeLayerItem::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    // With a threaded renderer Qt calls this while the GUI thread is blocked, so the flags and the
    // bitmap can be read without a lock.
    auto *node = static_cast<StrokeTilesNode *>(old);
    const QImage &image = m_raster.image();
    QQuickWindow *shownOn = window();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0 || width() <= 0 ||
        height() <= 0 || !shownOn) {
        // The inked flags outlive the node, so one built later for the same bitmap starts with
        // every painted tile.
        delete node;
        return nullptr;
    }
    const double unit = m_scale / m_raster.pixelsPerUnit();
    // Tile rectangles are set once, from the unit of that moment, so another unit needs new nodes
    // as much as another bitmap does.
    if (node && (node->generation != m_raster.bitmapGeneration() || node->unit != unit)) {
        delete node;
        node = nullptr;
    }
    // A bitmap pixel is a device pixel, except past the bitmap's pixel cap, where it is drawn
    // magnified (and smoothed).
    const bool magnified = unit * m_pixelRatio > 1 + 1e-9;
    const int columns = tileColumns(image.size());
    const int rows = tileRows(image.size());
    // A new node takes every tile painted on this bitmap; after that, the tiles painted since.
    const bool fresh = !node;
    if (fresh) {
        node = new StrokeTilesNode;
        node->generation = m_raster.bitmapGeneration();
        node->unit = unit;
        node->tiles.assign(size_t(columns) * rows, nullptr);
        node->textures.resize(size_t(columns) * rows);
    }
    if (m_tilesGeneration != m_raster.bitmapGeneration())
        return node; // nothing painted on this bitmap yet
    // Copied, not referenced, because the next line clears m_tilesChanged.
    const std::vector<char> due = fresh ? m_tilesInked : m_tilesChanged;
    std::fill(m_tilesChanged.begin(), m_tilesChanged.end(), 0);
    for (size_t i = 0; i < due.size(); ++i) {
        if (!due[i])
            continue;
        const QRect pixels = QRect(int(i % columns) * TilePixels, int(i / columns) * TilePixels,
                                   TilePixels, TilePixels)
                                 .intersected(image.rect());
        QSGImageNode *&tile = node->tiles[i];
        std::unique_ptr<QSGTexture> texture(shownOn->createTextureFromImage(image.copy(pixels)));
        if (!texture)
            continue;
        // A tile joins the scene with its texture set: the renderer looks at it at once.
        if (tile) {
            // The node must point to the new texture before the assignment below destroys the old
            // one.
            tile->setTexture(texture.get());
        } else {
            tile = shownOn->createImageNode();
            tile->setFiltering(magnified ? QSGTexture::Linear : QSGTexture::Nearest);
            // The textures vector owns the texture; a node owning it too would delete it twice.
            tile->setOwnsTexture(false);
            tile->setTexture(texture.get());
            tile->setRect(QRectF(pixels.x() * unit, pixels.y() * unit, pixels.width() * unit,
                                 pixels.height() * unit));
            node->appendChildNode(tile);
        }
        node->textures[i] = std::move(texture);
    }
    return node;
}

} // namespace vz
