#include "strokelayeritem.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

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
    QSize bitmap;
    double unit = 0; // item units a bitmap pixel spans
    std::vector<QSGImageNode *> tiles;
    std::vector<std::unique_ptr<QSGTexture>> textures;
};

// Whether any pixel of `pixels` in `image` (32 bits a pixel) holds ink.
bool inked(const QImage &image, const QRect &pixels)
{
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        const auto *line = reinterpret_cast<const quint32 *>(image.constScanLine(y));
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            if (line[x])
                return true;
        }
    }
    return false;
}

} // namespace

StrokeLayerItem::StrokeLayerItem(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    setZ(Layer);
    m_raster.setPaintedHandler([this](const QRect &pixels) {
        m_changed += pixels;
        update();
    });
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
    const qreal dpr = m_devicePixelRatio > 0 ? m_devicePixelRatio
                      : window()             ? window()->effectiveDevicePixelRatio()
                                             : 1;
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

QSGNode *StrokeLayerItem::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<StrokeTilesNode *>(old);
    const QImage &image = m_raster.image();
    QQuickWindow *shownOn = window();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0 || width() <= 0 ||
        height() <= 0 || !shownOn) {
        delete node;
        m_changed = QRegion();
        return nullptr;
    }
    const double unit = m_scale / m_raster.pixelsPerUnit();
    if (node && (node->generation != m_raster.bitmapGeneration() || node->bitmap != image.size() ||
                 node->unit != unit)) {
        delete node;
        node = nullptr;
    }
    // A bitmap pixel is a device pixel, except past the bitmap's pixel cap, where it is drawn
    // magnified (and smoothed).
    const bool magnified = unit * m_pixelRatio > 1 + 1e-9;
    const int columns = (image.width() + TilePixels - 1) / TilePixels;
    const int rows = (image.height() + TilePixels - 1) / TilePixels;
    // A new node takes every tile with ink; after that, the tiles over what was painted.
    const bool fresh = !node;
    if (fresh) {
        node = new StrokeTilesNode;
        node->generation = m_raster.bitmapGeneration();
        node->bitmap = image.size();
        node->unit = unit;
        node->tiles.assign(size_t(columns) * rows, nullptr);
        node->textures.resize(size_t(columns) * rows);
    }
    std::vector<char> due(node->tiles.size(), fresh);
    const QRegion changed = m_changed.intersected(image.rect());
    for (const QRect &rect : changed) {
        for (int row = rect.top() / TilePixels; row <= rect.bottom() / TilePixels; ++row) {
            for (int column = rect.left() / TilePixels; column <= rect.right() / TilePixels;
                 ++column)
                due[size_t(row) * columns + column] = 1;
        }
    }
    m_changed = QRegion();
    for (size_t i = 0; i < due.size(); ++i) {
        if (!due[i])
            continue;
        const QRect pixels = QRect(int(i % columns) * TilePixels, int(i / columns) * TilePixels,
                                   TilePixels, TilePixels)
                                 .intersected(image.rect());
        QSGImageNode *&tile = node->tiles[i];
        if (!tile && !inked(image, pixels))
            continue;
        std::unique_ptr<QSGTexture> texture(shownOn->createTextureFromImage(image.copy(pixels)));
        if (!texture)
            continue;
        // A tile joins the scene with its texture set: the renderer looks at it at once.
        if (tile) {
            tile->setTexture(texture.get());
        } else {
            tile = shownOn->createImageNode();
            tile->setFiltering(magnified ? QSGTexture::Linear : QSGTexture::Nearest);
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
