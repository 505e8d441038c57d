#include "swiperecognizer.h"

#include <cmath>

namespace vz {

void SwipeRecognizer::press(QPointF position, qint64 timeMs)
{
    m_tracking = true;
    m_start = position;
    m_last = position;
    m_startTime = timeMs;
}

void SwipeRecognizer::move(QPointF position, qint64 timeMs)
{
    Q_UNUSED(timeMs)
    if (m_tracking)
        m_last = position;
}

std::optional<SwipeRecognizer::Swipe> SwipeRecognizer::release(QPointF position, qint64 timeMs)
{
    if (!m_tracking)
        return std::nullopt;
    m_tracking = false;
    m_last = position;
    return classify(m_start, position, timeMs - m_startTime, m_thresholds);
}

void SwipeRecognizer::cancel()
{
    m_tracking = false;
}

std::optional<SwipeRecognizer::Swipe> SwipeRecognizer::classify(QPointF start, QPointF end,
                                                                qint64 durationMs,
                                                                const Thresholds &thresholds)
{
    if (durationMs < 0 || durationMs > thresholds.maxDurationMs)
        return std::nullopt;
    const qreal dx = end.x() - start.x();
    const qreal dy = end.y() - start.y();
    const qreal ax = std::abs(dx);
    const qreal ay = std::abs(dy);
    if (!std::isfinite(ax) || !std::isfinite(ay))
        return std::nullopt;
    Swipe swipe;
    swipe.start = start;
    swipe.end = end;
    if (ax > 0 && ax >= thresholds.minDistance && ax >= thresholds.directionRatio * ay) {
        swipe.offsetX = dx < 0 ? -1 : 1;
        return swipe;
    }
    if (ay > 0 && ay >= thresholds.minDistance && ay >= thresholds.directionRatio * ax) {
        swipe.offsetY = dy < 0 ? -1 : 1;
        return swipe;
    }
    return std::nullopt;
}

} // namespace vz
