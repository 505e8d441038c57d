#pragma once

#include "platform/events/event.h"

namespace vz {

class Effect;

// Raised by an Effect on itself when it has played to its end (not when it is stopped).
class EffectEvent : public Event {
public:
    static inline const QString EVENT_EFFECTEND = QStringLiteral("effectEnd");

    EffectEvent(const QString &type, Effect *effect);

    Effect *effect() const { return m_effect; }

private:
    Effect *m_effect;
};

} // namespace vz
