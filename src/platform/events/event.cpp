#include "event.h"

#include <utility>

namespace vz {

Event::Event(QString type, bool bubbles) : m_type(std::move(type)), m_bubbles(bubbles) {}

Event::~Event() = default;

} // namespace vz
