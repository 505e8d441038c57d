#pragma once

#include <QList>
#include <QObject>
#include <QPointF>

namespace vz {

// One step of a two-finger pinch: its phase and the horizontal and vertical factors by which
// the fingers' spread changed since the previous step (1 and 1 at the begin and the end).
struct PinchStep {
    enum class Phase { Begin, Update, End };
    Phase phase = Phase::Begin;
    qreal scaleX = 1;
    qreal scaleY = 1;
    // Midpoint of the two fingers, stage pixels.
    QPointF centre;
};

// Follows touch points by id and recognises a pinch on the first two fingers down: it begins
// when the second finger goes down, each move of either gives a step with a factor per axis,
// and it ends when one of the two lifts. Further fingers are ignored. Along an axis on which
// the fingers are closer together than MinSpread the factor stays 1, so a pinch that is nearly
// vertical does not explode horizontally.
class PinchRecognizer : public QObject {
    Q_OBJECT
public:
    static constexpr qreal MinSpread = 20;

    explicit PinchRecognizer(QObject *parent = nullptr);
    ~PinchRecognizer() override;

    void pressed(int id, QPointF stagePos);
    void moved(int id, QPointF stagePos);
    void released(int id);
    // Ends a running pinch (raising its end) and forgets every finger.
    void cancel();

    bool isPinching() const { return m_pinching; }

Q_SIGNALS:
    void pinch(const vz::PinchStep &step);

private:
    struct Finger {
        int id;
        QPointF pos;
    };
    int indexOf(int id) const;
    QPointF centre() const;

    QList<Finger> m_fingers; // the first two fingers down, in order
    bool m_pinching = false;
};

} // namespace vz
