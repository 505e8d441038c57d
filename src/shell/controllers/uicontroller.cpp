#include "uicontroller.h"

#include "integrationcontroller.h"
#include "shell/app/main.h"
#include "shell/commons/basebuttoncontrol.h"
#include "shell/components/roomdescriptioncomponent.h"
#include "shell/join/joinflow.h"

namespace vz::shell {

UIController::UIController(Main *main) : BaseController(main)
{
    auto toFlow = [this](void (JoinFlow::*step)()) {
        return [this, step](Event &) {
            if (JoinFlow *f = flow())
                (f->*step)();
        };
    };
    if (BaseButtonControl *connect = main->btnGoToJoinURL())
        connect->addEventListener(BaseButtonControl::EVENT_CLICK, this,
                                  toFlow(&JoinFlow::connectStep));
    main->addEventListener(Main::EVENT_JOINURLENTER, this, toFlow(&JoinFlow::connectStep));
    if (RoomDescriptionComponent *form = main->roomAvailableWindow()) {
        form->addEventListener(RoomDescriptionComponent::EVENT_ONOK, this,
                               toFlow(&JoinFlow::nameFormOk));
        form->addEventListener(RoomDescriptionComponent::EVENT_ONCANCEL, this,
                               toFlow(&JoinFlow::nameFormCancel));
    }
    if (RoomDescriptionComponent *screen = main->roomNotAvailableWindow()) {
        screen->addEventListener(RoomDescriptionComponent::EVENT_ONOK, this,
                                 toFlow(&JoinFlow::roomNotAvailableOk));
        screen->addEventListener(RoomDescriptionComponent::EVENT_ONCANCEL, this,
                                 toFlow(&JoinFlow::roomNotAvailableCancel));
    }
}

UIController::~UIController() = default;

JoinFlow *UIController::flow() const
{
    return main->integrationController ? &main->integrationController->flow() : nullptr;
}

void UIController::showInvalidLink(const QString &message)
{
    if (JoinFlow *f = flow())
        f->showInvalidLink(message);
}

void UIController::showConnectionUrlForm()
{
    if (JoinFlow *f = flow())
        f->showConnectionUrlForm();
}

void UIController::hideErrorMessages()
{
    if (JoinFlow *f = flow())
        f->hideErrorMessages();
}

void UIController::resetJoinNameForm()
{
    if (JoinFlow *f = flow())
        f->resetNameForm();
    else
        resetNameForm();
}

void UIController::customLogoLoaded()
{
    if (JoinFlow *f = flow())
        f->customLogoLoaded();
}

// --- link form ----------------------------------------------------------------------------

QString UIController::linkFieldText() const
{
    return main->joinUrlText();
}

void UIController::setLinkFieldText(const QString &text)
{
    main->setJoinUrlText(text);
}

void UIController::setLinkFieldEnabled(bool enabled)
{
    main->setJoinUrlEnabled(enabled);
}

void UIController::setConnectButton(bool loading, const QString &label, bool enabled)
{
    BaseButtonControl *button = main->btnGoToJoinURL();
    if (!button)
        return;
    button->setIsLoading(loading);
    button->setLabel(label);
    button->setEnabled(enabled);
}

void UIController::showConnectionError(const QString &text)
{
    main->showConnectionErrorBox(text);
}

void UIController::hideConnectionError()
{
    main->hideConnectionErrorBox();
}

void UIController::clearFocus()
{
    main->clearFocus();
}

// --- room description windows ---------------------------------------------------------------

void UIController::fillRoomDetails(const QVariantMap &details)
{
    for (RoomDescriptionComponent *window :
         {main->roomAvailableWindow(), main->roomNotAvailableWindow()}) {
        if (window)
            window->fillRoomDetails(details);
    }
}

QString UIController::displayNameText() const
{
    RoomDescriptionComponent *form = main->roomAvailableWindow();
    return form ? form->displayNameText() : QString();
}

QString UIController::accessCodeText() const
{
    RoomDescriptionComponent *form = main->roomAvailableWindow();
    return form ? form->accessCodeText() : QString();
}

void UIController::setNameFormTokenField(bool shown)
{
    if (RoomDescriptionComponent *form = main->roomAvailableWindow())
        form->setDisplayTokenField(shown);
}

void UIController::setNameFormOkText(const QString &text)
{
    if (RoomDescriptionComponent *form = main->roomAvailableWindow())
        form->setOkButtonText(text);
}

void UIController::blockNameForm(bool blocked)
{
    if (RoomDescriptionComponent *form = main->roomAvailableWindow())
        form->BlockWindow(blocked);
}

void UIController::resetNameForm()
{
    if (RoomDescriptionComponent *form = main->roomAvailableWindow())
        form->ResetWindow();
}

void UIController::showNameFormError(const QString &text)
{
    main->showNameAndTokenErrorBox(text);
}

void UIController::hideNameFormError()
{
    main->hideNameAndTokenErrorBox();
}

void UIController::setRoomNotAvailableOkShown(bool shown)
{
    if (RoomDescriptionComponent *screen = main->roomNotAvailableWindow())
        screen->setShowOkButton(shown);
}

void UIController::setRoomNotAvailableOkText(const QString &text)
{
    if (RoomDescriptionComponent *screen = main->roomNotAvailableWindow())
        screen->setOkButtonText(text);
}

void UIController::blockRoomNotAvailable(bool blocked)
{
    if (RoomDescriptionComponent *screen = main->roomNotAvailableWindow())
        screen->BlockWindow(blocked);
}

void UIController::showRoomNotAvailableWarning(const QString &text)
{
    main->showRoomNotAvailableErrorBox(text);
}

// --- branding -------------------------------------------------------------------------------

void UIController::setWallpaper(const QString &address)
{
    main->setWallpaper(address);
}

void UIController::setLogo(const QString &address)
{
    main->setLogo(address);
}

void UIController::setCustomLogoLoaded(bool loaded)
{
    main->setCustomLogoLoaded(loaded);
}

void UIController::switchEnterRoomLogo()
{
    main->switchEnterRoomLogo();
}

} // namespace vz::shell
