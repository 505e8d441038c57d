#include "ioswarningcomponent.h"

#include "helpcomponent.h"
#include "room/context/roomcontext.h"
#include "room/storage/dontshowioswarningagaincheck.h"
#include "room/ui/mainmenuwindow.h"
#include "shell/commons/commonuistyles.h"
#include "shell/properties/deviceproperties.h"

namespace vz {

IosWarningComponent::IosWarningComponent(QQuickItem *parent)
    : UiItem(parent), m_scaleFactor((RoomContext::usesPhoneLayout() ? 0.1 : 0.12) *
                                    CommonUIStyles::Instance()->baseElementScale())
{}

IosWarningComponent::~IosWarningComponent() = default;

void IosWarningComponent::toggleDontShowAgain()
{
    setDontShowIosWarningAgainChecked(!DontShowIosWarningAgainChecked());
    dispatchEvent(DontShowIosWarningAgainCheck(DontShowIosWarningAgainChecked()));
}

QUrl IosWarningComponent::iconWarning()
{
    return HelpComponent::image("warning");
}

QUrl IosWarningComponent::iconRecording()
{
    return MainMenuWindow::iconRecordingOn();
}

QUrl IosWarningComponent::checkSourceOn()
{
    return HelpComponent::checkSourceOn();
}

QUrl IosWarningComponent::checkSourceOff()
{
    return HelpComponent::checkSourceOff();
}

} // namespace vz
