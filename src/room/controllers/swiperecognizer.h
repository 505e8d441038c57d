#pragma once

#include <QPointF>
#include <QtGlobal>

#include <optional>

namespace vz {

// Tells a swipe from the press, moves and release of one pointer.
//
// A swipe is a quick stroke mostly along one axis: the release lies at least minDistance away
// from the press along that axis, that axis' displacement is at least directionRatio times the
// other's, and the release comes within maxDurationMs of the press. The result gives the
// direction as offsets of -1, 0 or +1 (left and up are -1), one of them 0. A cancel (a second
// finger, a lost touch) forgets the stroke. Positions are in any one coordinate system; times
// in milliseconds of one clock.
class SwipeRecognizer {
public:
    struct Thresholds {
        qreal minDistance = 40;
        qreal directionRatio = 2;
        qint64 maxDurationMs = 1000;
    };
    struct Swipe {
        int offsetX = 0;
        int offsetY = 0;
        QPointF start;
        QPointF end;
    };

    SwipeRecognizer() = default;
    explicit SwipeRecognizer(const Thresholds &thresholds) : m_thresholds(thresholds) {}

    const Thresholds &thresholds() const { return m_thresholds; }
    void setThresholds(const Thresholds &thresholds) { m_thresholds = thresholds; }

    // A press starts a new stroke, forgetting one in progress.
    void press(QPointF position, qint64 timeMs);
    void move(QPointF position, qint64 timeMs);
    // Ends the stroke; the swipe it made, if any.
    std::optional<Swipe> release(QPointF position, qint64 timeMs);
    void cancel();

    bool isTracking() const { return m_tracking; }
    QPointF pressPosition() const { return m_start; }

    // The rule itself, for a whole stroke.
    static std::optional<Swipe> classify(QPointF start, QPointF end, qint64 durationMs,
                                         const Thresholds &thresholds);

private:
    Thresholds m_thresholds;
    bool m_tracking = false;
    QPointF m_start;
    QPointF m_last;
    qint64 m_startTime = 0;
};

} // namespace vz
