#include "pinchrecognizer.h"

#include <QtMath>

namespace vz {

namespace {

qreal factor(qreal before, qreal after)
{
    before = qAbs(before);
    after = qAbs(after);
    if (before < PinchRecognizer::MinSpread || after < PinchRecognizer::MinSpread)
        return 1;
    return after / before;
}

} // namespace

PinchRecognizer::PinchRecognizer(QObject *parent) : QObject(parent) {}

PinchRecognizer::~PinchRecognizer() = default;

int PinchRecognizer::indexOf(int id) const
{
    for (int i = 0; i < m_fingers.size(); ++i) {
        if (m_fingers[i].id == id)
            return i;
    }
    return -1;
}

QPointF PinchRecognizer::centre() const
{
    return (m_fingers[0].pos + m_fingers[1].pos) / 2;
}

void PinchRecognizer::pressed(int id, QPointF stagePos)
{
    if (m_fingers.size() >= 2 || indexOf(id) >= 0)
        return;
    m_fingers.append({id, stagePos});
    if (m_fingers.size() == 2) {
        m_pinching = true;
        PinchStep step;
        step.phase = PinchStep::Phase::Begin;
        step.centre = centre();
        Q_EMIT pinch(step);
    }
}

void PinchRecognizer::moved(int id, QPointF stagePos)
{
    const int i = indexOf(id);
    if (i < 0)
        return;
    if (!m_pinching) {
        m_fingers[i].pos = stagePos;
        return;
    }
    const QPointF before = m_fingers[1].pos - m_fingers[0].pos;
    m_fingers[i].pos = stagePos;
    const QPointF after = m_fingers[1].pos - m_fingers[0].pos;
    if (before == after)
        return;
    PinchStep step;
    step.phase = PinchStep::Phase::Update;
    step.scaleX = factor(before.x(), after.x());
    step.scaleY = factor(before.y(), after.y());
    step.centre = centre();
    Q_EMIT pinch(step);
}

void PinchRecognizer::released(int id)
{
    const int i = indexOf(id);
    if (i < 0)
        return;
    if (m_pinching) {
        m_pinching = false;
        PinchStep step;
        step.phase = PinchStep::Phase::End;
        step.centre = centre();
        m_fingers.removeAt(i);
        Q_EMIT pinch(step);
        return;
    }
    m_fingers.removeAt(i);
}

void PinchRecognizer::cancel()
{
    if (m_pinching) {
        m_pinching = false;
        PinchStep step;
        step.phase = PinchStep::Phase::End;
        step.centre = centre();
        m_fingers.clear();
        Q_EMIT pinch(step);
        return;
    }
    m_fingers.clear();
}

} // namespace vz
