#include "recordingcomponent.h"

#include "platform/ui/effect.h"
#include "platform/ui/effectevent.h"

#include <algorithm>

namespace vz {

RecordingComponent::RecordingComponent(QQuickItem *parent) : UiItem(parent) {}

RecordingComponent::~RecordingComponent() = default;

bool RecordingComponent::isAnimating() const
{
    return m_showRecordingBorders && m_showRecordingBorders->isPlaying();
}

void RecordingComponent::startRecordingBordersAnimation()
{
    setRecordingBorderVisible(true);
    if (m_showRecordingBorders) {
        // A new start replaces a blink still running: one dot per animation that ends.
        m_showRecordingBorders->stop();
        m_showRecordingBorders->deleteLater();
    }
    setBorderAlpha(1);
    QList<Effect *> steps;
    const int count = std::max(1, m_blinkCount);
    for (int i = 0; i < count; ++i) {
        steps << Effect::animate(this, "borderAlpha", 0.2, m_blinkHalfDuration);
        steps << Effect::animate(this, "borderAlpha", 1.0, m_blinkHalfDuration);
    }
    m_showRecordingBorders = Effect::sequence(steps, this);
    m_showRecordingBorders->setObjectName(QStringLiteral("showRecordingBorders"));
    QPointer<Effect> run = m_showRecordingBorders;
    m_showRecordingBorders->addEventListener(EffectEvent::EVENT_EFFECTEND, [this, run](Event &) {
        if (run == m_showRecordingBorders)
            animationEnded();
    });
    m_showRecordingBorders->playOnce();
}

void RecordingComponent::animationEnded()
{
    m_showRecordingBorders = nullptr;
    dispatchEvent(EVENT_SHOWRECORDINGDOT);
    setRecordingBorderVisible(false);
}

void RecordingComponent::setRecordingBorderVisible(bool visible)
{
    if (m_recordingBorderVisible == visible)
        return;
    m_recordingBorderVisible = visible;
    Q_EMIT RecordingBorderVisibleChanged();
}

void RecordingComponent::setBorderAlpha(qreal alpha)
{
    if (m_borderAlpha == alpha)
        return;
    m_borderAlpha = alpha;
    Q_EMIT borderAlphaChanged();
}

} // namespace vz
