#pragma once

#include "platform/ui/effect.h"
#include "platform/ui/effectevent.h"

#include <QPointer>

#include <functional>

namespace vz {

// The one effect a view plays at a time: playing another stops the one before, whose end step
// then never runs. The end step runs when the effect in the slot ends.
class EffectSlot {
public:
    void play(Effect *effect, std::function<void()> ended)
    {
        if (m_effect)
            m_effect->stop();
        m_effect = effect;
        QPointer<Effect> run = effect;
        effect->addEventListener(EffectEvent::EVENT_EFFECTEND,
                                 [this, run, ended = std::move(ended)](Event &) {
                                     if (run != m_effect)
                                         return;
                                     m_effect = nullptr;
                                     if (ended)
                                         ended();
                                 });
        effect->playOnce();
    }
    bool isPlaying() const { return !m_effect.isNull(); }

private:
    QPointer<Effect> m_effect;
};

} // namespace vz
