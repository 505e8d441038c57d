#include "helpcomponent.h"

#include "room/context/roomcontext.h"
#include "room/storage/showonstartupcheck.h"
#include "shell/commons/commonuistyles.h"
#include "shell/properties/deviceproperties.h"

namespace vz {

HelpComponent::HelpComponent(QQuickItem *parent)
    : UiItem(parent), m_scaleFactor((RoomContext::usesPhoneLayout() ? 0.12 : 0.15) *
                                    CommonUIStyles::Instance()->baseElementScale())
{}

HelpComponent::~HelpComponent() = default;

void HelpComponent::toggleShowOnStartup()
{
    setShowOnStartupChecked(!ShowOnStartupChecked());
    dispatchEvent(ShowOnStartupCheck(ShowOnStartupChecked()));
}

QUrl HelpComponent::image(const char *name)
{
    return QUrl(
        QStringLiteral("qrc:/Vantrelzym/Room/Components/images/%1.png").arg(QLatin1String(name)));
}

QUrl HelpComponent::iconHelpMainMenu()
{
    return image("help_main_menu");
}

QUrl HelpComponent::iconHelpVideoMenu()
{
    return image("help_video_menu");
}

QUrl HelpComponent::iconHelpSwipe()
{
    return image("help_swipe");
}

QUrl HelpComponent::checkSourceOn()
{
    return image("check_on");
}

QUrl HelpComponent::checkSourceOff()
{
    return image("check_off");
}

} // namespace vz
