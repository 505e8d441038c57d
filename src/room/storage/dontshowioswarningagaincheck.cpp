#include "dontshowioswarningagaincheck.h"

namespace vz {

DontShowIosWarningAgainCheck::DontShowIosWarningAgainCheck(bool checked)
    : Event(EVENT_DONTSHOWIOSWARNINGAGAIN), m_checked(checked)
{}

DontShowIosWarningAgainCheck::~DontShowIosWarningAgainCheck() = default;

} // namespace vz
