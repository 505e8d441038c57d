#include "strokeraster.h"

#include <QPainter>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace vz {

namespace {

quint64 cellKey(qint64 cx, qint64 cy)
{
    return (quint64(quint32(cx)) << 32) | quint32(cy);
}

// A repaint over this many strokes or more is shared among threads; below, the set-up costs
// more than it saves.
constexpr qsizetype kParallelStrokes = 24;
// A small area is shared by its strokes: each thread paints a run of them, in order, into a
// layer of its own the size of the area, and the layers are laid over one another in order,
// so every stroke is stroked once. A larger one (a zoom, a board shown again) is shared by its
// pixels, in bands of rows no thinner than kMinBandRows, each painting every stroke over it.
constexpr qint64 kMaxLayerPixels = 512 * 512;
constexpr qint64 kMaxLayersBytes = qint64(16) * 1024 * 1024;
constexpr qsizetype kMinStrokesPerRun = 4;
constexpr int kMinBandRows = 12;
// Parts per painting thread, so that a thread done early takes another.
constexpr int kPartsPerThread = 2;

// Clears `clip` (bitmap pixels) in `image` and paints there, in their order, strokes
// [first, last) of those over it. `origin` is the bitmap pixel `image`'s top-left pixel stands
// for: a band paints into a view of its own rows of the bitmap, a run into its own layer, and
// the pixels come out as one painter over the whole area makes them.
void paintStrokes(QImage &image, QPoint origin, const QRect &clip, double ppu,
                  const std::vector<const Stroke *> &strokes, const std::vector<QRectF> &bounds,
                  size_t first, size_t last)
{
    const QRect local = clip.translated(-origin);
    const QRectF area(clip.x() / ppu, clip.y() / ppu, clip.width() / ppu, clip.height() / ppu);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(local, Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setClipRect(local);
    painter.translate(-origin.x(), -origin.y());
    painter.scale(ppu, ppu);
    for (size_t i = first; i < last; ++i) {
        if (bounds[i].intersects(area))
            strokes[i]->paintIn(painter, area);
    }
}

// One shared repaint: its parts (bands or runs), taken in turn by the GUI thread and the
// pool's threads. No two bands share a row of the bitmap and every run has its own layer, so
// no two threads write one pixel; the GUI thread goes on only once every part taken is done.
struct SharedPaint {
    uchar *bits = nullptr;
    qsizetype bytesPerLine = 0;
    int width = 0;
    QImage::Format format = QImage::Format_ARGB32_Premultiplied;
    double ppu = 1;
    QRect area;
    std::vector<QRect> bands;
    std::vector<std::pair<size_t, size_t>> runs;
    std::vector<QImage> layers; // one a run
    std::vector<const Stroke *> strokes;
    std::vector<QRectF> bounds;
    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    size_t done = 0;

    size_t parts() const { return bands.empty() ? runs.size() : bands.size(); }
    void paint(size_t i)
    {
        if (!bands.empty()) {
            const QRect &band = bands[i];
            QImage rows(bits + band.y() * bytesPerLine, width, band.height(), bytesPerLine, format);
            paintStrokes(rows, QPoint(0, band.y()), band, ppu, strokes, bounds, 0, strokes.size());
        } else {
            QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
            paintStrokes(layer, area.topLeft(), area, ppu, strokes, bounds, runs[i].first,
                         runs[i].second);
            layers[i] = std::move(layer);
        }
    }
    // Paints parts until none is left.
    void work()
    {
        for (size_t i = next++; i < parts(); i = next++) {
            paint(i);
            std::lock_guard lock(mutex);
            if (++done == parts())
                finished.notify_all();
        }
    }
    void wait()
    {
        std::unique_lock lock(mutex);
        finished.wait(lock, [&] { return done == parts(); });
    }
};

} // namespace

void StrokeRaster::paintOver(const QRect &pixels, const std::vector<const Entry *> &over)
{
    QThreadPool *pool = QThreadPool::globalInstance();
    const int threads = std::max(1, pool->maxThreadCount()) + 1;
    auto job = std::make_shared<SharedPaint>();
    job->strokes.reserve(over.size());
    job->bounds.reserve(over.size());
    for (const Entry *entry : over) {
        job->strokes.push_back(entry->stroke.get());
        job->bounds.push_back(entry->bounds);
    }
    const qsizetype count = qsizetype(over.size());
    const qint64 area = qint64(pixels.width()) * pixels.height();
    if (count >= kParallelStrokes && area <= kMaxLayerPixels) {
        const qsizetype runs =
            std::min<qsizetype>({qsizetype(threads) * kPartsPerThread, count / kMinStrokesPerRun,
                                 qsizetype(kMaxLayersBytes / std::max<qint64>(1, area * 4))});
        for (qsizetype i = 0; i < runs; ++i)
            job->runs.emplace_back(size_t(count * i / runs), size_t(count * (i + 1) / runs));
        job->layers.resize(job->runs.size());
    } else if (count >= kParallelStrokes) {
        const int bands = std::min(pixels.height() / kMinBandRows, threads * kPartsPerThread);
        for (int i = 0; bands >= 2 && i < bands; ++i) {
            const int top = pixels.top() + int(qint64(pixels.height()) * i / bands);
            const int bottom = pixels.top() + int(qint64(pixels.height()) * (i + 1) / bands);
            job->bands.emplace_back(pixels.left(), top, pixels.width(), bottom - top);
        }
    }
    if (job->parts() < 2) {
        paintStrokes(m_image, QPoint(0, 0), pixels, m_pixelsPerUnit, job->strokes, job->bounds, 0,
                     job->strokes.size());
        painted(pixels);
        return;
    }
    job->bits = m_image.bits(); // detached here, on this thread
    job->bytesPerLine = m_image.bytesPerLine();
    job->width = m_image.width();
    job->format = m_image.format();
    job->ppu = m_pixelsPerUnit;
    job->area = pixels;
    // A thread that starts after the last part is taken finds nothing and ends; the job is
    // shared, so it outlives this call for such a thread.
    for (int i = 0; i < std::min(int(job->parts()) - 1, threads - 1); ++i)
        pool->start([job] { job->work(); });
    job->work();
    job->wait();
    if (!job->layers.empty()) {
        QPainter painter(&m_image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(pixels, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        for (const QImage &layer : job->layers)
            painter.drawImage(pixels.topLeft(), layer);
    }
    painted(pixels);
}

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
    m_cellSize = std::max(CellSize, std::max(content.width(), content.height()) / MaxCellsPerSide);
    m_pixelsPerUnit = ppu;
    QSize size(int(std::ceil(content.width() * ppu)), int(std::ceil(content.height() * ppu)));
    if (qint64(size.width()) * size.height() > MaxPixels)
        size = QSize(int(content.width() * ppu), int(content.height() * ppu));
    m_image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    m_image.fill(Qt::transparent);
    ++m_generation;
    if (reindex) {
        m_grid.clear();
        for (const Entry &entry : m_entries)
            index(entry);
    }
    QRectF covered;
    for (const Entry &entry : m_entries)
        covered |= entry.bounds;
    m_lastPainted = QRect();
    m_stale = QRegion(toPixels(covered));
    paintStale();
}

void StrokeRaster::setVisibleArea(const QRectF &contentArea)
{
    m_visible = contentArea;
    m_lastPainted = QRect();
    paintStale();
}

void StrokeRaster::paintStale()
{
    const QRect visible = m_visible.isNull() ? m_image.rect() : toPixels(m_visible);
    const QRect due = (m_stale & QRegion(visible)).boundingRect();
    if (due.isEmpty())
        return;
    m_stale -= QRegion(due);
    repaint(QRectF(due.x() / m_pixelsPerUnit, due.y() / m_pixelsPerUnit,
                   due.width() / m_pixelsPerUnit, due.height() / m_pixelsPerUnit));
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
    const qint64 x0 = qint64(visible.left() / m_cellSize);
    const qint64 x1 = qint64(visible.right() / m_cellSize);
    const qint64 y0 = qint64(visible.top() / m_cellSize);
    const qint64 y1 = qint64(visible.bottom() / m_cellSize);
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
    paintOver(pixels, over);
    painted(pixels);
}

} // namespace vz
