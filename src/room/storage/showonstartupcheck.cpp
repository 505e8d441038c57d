#include "showonstartupcheck.h"

namespace vz {

ShowOnStartupCheck::ShowOnStartupCheck(bool checked) : Event(EVENT_SHOWONSTART), m_checked(checked)
{}

ShowOnStartupCheck::~ShowOnStartupCheck() = default;

} // namespace vz
