#include "strokeraster.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vz {

namespace {

quint64 cellKey(qint64 cx, qint64 cy)
{
    return (quint64(quint32(cx)) << 32) | quint32(cy);
}

} // namespace

StrokeRaster::StrokeRaster() = default;
StrokeRaster::~StrokeRaster() = default;

void StrokeRaster::setGeometry(const QSizeF &contentSize, double pixelsPerUnit)
{
    double ppu = std::isfinite(pixelsPerUnit) && pixelsPerUnit > 0 ? pixelsPerUnit : 1;
    const QSizeF content = contentSize.isValid() ? contentSize : QSizeF(0, 0);
    const double pixels = content.width() * content.height() * ppu * ppu;
    if (pixels > double(MaxPixels))
        ppu *= std::sqrt(double(MaxPixels) / pixels);
    if (content == m_contentSize && ppu == m_pixelsPerUnit && !m_image.isNull())
        return;
    const bool reindex = content != m_contentSize;
    m_contentSize = content;
    m_pixelsPerUnit = ppu;
    const QSize size(int(std::ceil(content.width() * ppu)), int(std::ceil(content.height() * ppu)));
    m_image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    m_image.fill(Qt::transparent);
    if (reindex) {
        m_grid.clear();
        for (const Entry &entry : m_entries)
            index(entry);
    }
    QRectF covered;
    for (const Entry &entry : m_entries)
        covered |= entry.bounds;
    m_lastPainted = QRect();
    repaint(covered);
}

void StrokeRaster::setSuspended(bool suspended)
{
    if (m_suspended == suspended)
        return;
    m_suspended = suspended;
    if (!suspended && !m_pending.isEmpty()) {
        m_lastPainted = QRect();
        const QRectF pending = m_pending;
        m_pending = QRectF();
        repaint(pending);
    }
}

QRect StrokeRaster::toPixels(const QRectF &content) const
{
    const QRectF px(content.x() * m_pixelsPerUnit, content.y() * m_pixelsPerUnit,
                    content.width() * m_pixelsPerUnit, content.height() * m_pixelsPerUnit);
    return px.toAlignedRect().intersected(m_image.rect());
}

QRectF StrokeRaster::visibleContent(const QRectF &content) const
{
    return content.intersected(QRectF(QPointF(0, 0), m_contentSize));
}

template <class F> void StrokeRaster::forCells(const QRectF &content, F &&f) const
{
    const QRectF visible = visibleContent(content);
    if (visible.isEmpty())
        return;
    const qint64 x0 = qint64(visible.left() / CellSize), x1 = qint64(visible.right() / CellSize);
    const qint64 y0 = qint64(visible.top() / CellSize), y1 = qint64(visible.bottom() / CellSize);
    for (qint64 cx = x0; cx <= x1; ++cx) {
        for (qint64 cy = y0; cy <= y1; ++cy)
            f(cellKey(cx, cy));
    }
}

void StrokeRaster::index(const Entry &entry)
{
    forCells(entry.bounds, [&](quint64 key) { m_grid[key].push_back(entry.order); });
}

void StrokeRaster::unindex(const Entry &entry)
{
    forCells(entry.bounds, [&](quint64 key) {
        auto it = m_grid.find(key);
        if (it == m_grid.end())
            return;
        auto &orders = *it;
        orders.erase(std::remove(orders.begin(), orders.end(), entry.order), orders.end());
        if (orders.empty())
            m_grid.erase(it);
    });
}

StrokeRaster::Entry *StrokeRaster::find(quint64 order)
{
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), order,
                               [](const Entry &e, quint64 o) { return e.order < o; });
    return it != m_entries.end() && it->order == order ? &*it : nullptr;
}

void StrokeRaster::painted(const QRect &pixels)
{
    if (pixels.isEmpty())
        return;
    m_lastPainted |= pixels;
    if (m_painted)
        m_painted(pixels);
}

void StrokeRaster::add(const StrokePtr &stroke)
{
    if (!stroke || m_order.contains(stroke.get()))
        return;
    Entry entry{m_nextOrder++, stroke, stroke->paintBounds()};
    m_order.insert(stroke.get(), entry.order);
    index(entry);
    m_entries.push_back(std::move(entry));
    m_lastPainted = QRect();
    if (m_suspended)
        m_pending |= visibleContent(m_entries.back().bounds);
    else
        paintStroke(*stroke);
}

void StrokeRaster::paintStroke(const Stroke &stroke)
{
    const QRect pixels = toPixels(stroke.paintBounds());
    if (pixels.isEmpty())
        return;
    QPainter painter(&m_image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setClipRect(pixels);
    painter.scale(m_pixelsPerUnit, m_pixelsPerUnit);
    stroke.paint(painter);
    painted(pixels);
}

void StrokeRaster::remove(const StrokeList &strokes)
{
    QRectF dirty;
    std::vector<quint64> gone;
    for (const StrokePtr &stroke : strokes) {
        auto it = stroke ? m_order.find(stroke.get()) : m_order.end();
        if (it == m_order.end())
            continue;
        gone.push_back(*it);
        m_order.erase(it);
    }
    if (gone.empty())
        return;
    std::sort(gone.begin(), gone.end());
    if (gone.size() == m_entries.size()) {
        for (const Entry &entry : m_entries)
            dirty |= entry.bounds;
        m_entries.clear();
        m_grid.clear();
    } else {
        for (quint64 order : gone) {
            if (Entry *entry = find(order)) {
                dirty |= entry->bounds;
                unindex(*entry);
            }
        }
        std::erase_if(m_entries, [&](const Entry &e) {
            return std::binary_search(gone.begin(), gone.end(), e.order);
        });
    }
    m_lastPainted = QRect();
    repaint(dirty);
}

void StrokeRaster::moved(const Stroke &stroke, const QRectF &oldPaintBounds)
{
    auto it = m_order.constFind(&stroke);
    if (it == m_order.cend())
        return;
    Entry *entry = find(*it);
    unindex(*entry);
    entry->bounds = stroke.paintBounds();
    index(*entry);
    m_lastPainted = QRect();
    repaint(oldPaintBounds | entry->bounds);
}

void StrokeRaster::repaint(const QRectF &content)
{
    const QRectF visible = visibleContent(content);
    if (visible.isEmpty())
        return;
    if (m_suspended) {
        m_pending |= visible;
        return;
    }
    const QRect pixels = toPixels(visible);
    if (pixels.isEmpty())
        return;
    // The strokes over the area, in their order: from the grid, unless the area is most of
    // the board, where walking every stroke costs less than gathering cells.
    std::vector<const Entry *> over;
    const QRectF area = QRectF(pixels.x() / m_pixelsPerUnit, pixels.y() / m_pixelsPerUnit,
                               pixels.width() / m_pixelsPerUnit, pixels.height() / m_pixelsPerUnit);
    const double board = m_contentSize.width() * m_contentSize.height();
    if (area.width() * area.height() > board / 2) {
        for (const Entry &entry : m_entries) {
            if (entry.bounds.intersects(area))
                over.push_back(&entry);
        }
    } else {
        std::vector<quint64> orders;
        forCells(area, [&](quint64 key) {
            auto it = m_grid.constFind(key);
            if (it != m_grid.cend())
                orders.insert(orders.end(), it->begin(), it->end());
        });
        std::sort(orders.begin(), orders.end());
        orders.erase(std::unique(orders.begin(), orders.end()), orders.end());
        for (quint64 order : orders) {
            const Entry *entry = find(order);
            if (entry && entry->bounds.intersects(area))
                over.push_back(entry);
        }
    }
    QPainter painter(&m_image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(pixels, Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setClipRect(pixels);
    painter.scale(m_pixelsPerUnit, m_pixelsPerUnit);
    for (const Entry *entry : over)
        entry->stroke->paint(painter);
    painted(pixels);
}

} // namespace vz
