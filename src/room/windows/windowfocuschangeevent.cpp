#include "windowfocuschangeevent.h"

namespace vz {

WindowFocusChangeEvent::WindowFocusChangeEvent(const QString &type, bool isOnFocus)
    : Event(type, false), m_isOnFocus(isOnFocus)
{}

} // namespace vz
