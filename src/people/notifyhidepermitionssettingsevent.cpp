#include "notifyhidepermitionssettingsevent.h"

namespace vz {

NotifyHidePermitionsSettingsEvent::NotifyHidePermitionsSettingsEvent()
    : Event(EVENT_NOTIFYPERMITIONSSETTINGS, false)
{}

NotifyHidePermitionsSettingsEvent::~NotifyHidePermitionsSettingsEvent() = default;

} // namespace vz
