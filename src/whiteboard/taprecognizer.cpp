/*
 * Holds the state between touches in two flags: m_isClick for the touch in progress, m_firstClick
 * for whether the next tap would be a first one.
 */
#include "taprecognizer.h"

#include "platform/time/timer.h"

#include <QtMath>

namespace vz {

TapRecognizer::TapRecognizer(QObject *parent) : QObject(parent) {}

TapRecognizer::~TapRecognizer() = default;

void TapRecognizer::down(QPointF stagePos)
{
    m_isClick = true;
    m_startX = stagePos.x();
    m_startY = stagePos.y();
}

void TapRecognizer::move(QPointF stagePos)
{
    if (qAbs(stagePos.x() - m_startX) > MOUSE_MOUSE_SENSIBILITY ||
        qAbs(stagePos.y() - m_startY) > MOUSE_MOUSE_SENSIBILITY)
        m_isClick = false;
}

void TapRecognizer::up(QPointF stagePos)
{
    // The release point is tested too: down at x 100 and up at 111 is no tap, even without a move
    // between.
    move(stagePos);
    if (!m_isClick)
        return;
    m_isClick = false;
    if (m_firstClick) {
        m_firstClick = false;
        delete m_clickTimer;
        m_clickTimer = new Timer(DOUBLE_CLICK_TIMER, false, this);
        connect(m_clickTimer, &Timer::timeout, this, [this] {
            // The timer is still emitting, so its deletion is deferred. The state is reset before
            // singleTap, so a listener already sees no tap waiting.
            m_clickTimer->deleteLater();
            m_clickTimer = nullptr;
            m_firstClick = true;
            Q_EMIT singleTap();
        });
        m_clickTimer->start();
        return;
    }
    delete m_clickTimer;
    m_firstClick = true;
    Q_EMIT doubleTap();
}

void TapRecognizer::reset()
{
    delete m_clickTimer;
    m_firstClick = true;
    m_isClick = false;
}

} // namespace vz
