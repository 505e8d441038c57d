#include "effectevent.h"

namespace vz {

EffectEvent::EffectEvent(const QString &type, Effect *effect) : Event(type, false), m_effect(effect)
{}

} // namespace vz
