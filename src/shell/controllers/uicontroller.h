#pragma once

#include "basecontroller.h"
#include "shell/join/joinscreens.h"

#include <QString>
#include <QVariantMap>

namespace vz {
class JoinFlow;
}

namespace vz::shell {

// The shell's UI controller (the room has a namesake of its own): runs the join screens for
// the join flow. It routes the screens' input to the flow (Connect button and the link field's
// enter key, the name form's and the room-not-available screen's "onOk" and "onCancel", the
// custom logo's load-complete) and carries out what the flow sets on the application object's
// views (JoinScreens).
class UIController : public BaseController, public JoinScreens {
    Q_OBJECT
public:
    // Subscribes to the Connect button, the link field's enter key and the two room
    // description windows.
    explicit UIController(Main *main);
    ~UIController() override;

    // The operations the app controller and the layout controller call.
    void showInvalidLink(const QString &message);
    void showConnectionUrlForm();
    void hideErrorMessages();
    // The name form unblocked with its fields emptied, through the flow so that it takes the
    // form's input again (the room's entry report).
    void resetJoinNameForm();
    // The custom logo finished loading.
    void customLogoLoaded();

    // --- JoinScreens ------------------------------------------------------------------------
    QString linkFieldText() const override;
    void setLinkFieldText(const QString &text) override;
    void setLinkFieldEnabled(bool enabled) override;
    void setConnectButton(bool loading, const QString &label, bool enabled) override;
    void showConnectionError(const QString &text) override;
    void hideConnectionError() override;
    void clearFocus() override;
    void fillRoomDetails(const QVariantMap &details) override;
    QString displayNameText() const override;
    QString accessCodeText() const override;
    void setNameFormTokenField(bool shown) override;
    void setNameFormOkText(const QString &text) override;
    void blockNameForm(bool blocked) override;
    void resetNameForm() override;
    void showNameFormError(const QString &text) override;
    void hideNameFormError() override;
    void setRoomNotAvailableOkShown(bool shown) override;
    void setRoomNotAvailableOkText(const QString &text) override;
    void blockRoomNotAvailable(bool blocked) override;
    void showRoomNotAvailableWarning(const QString &text) override;
    void setWallpaper(const QString &address) override;
    void setLogo(const QString &address) override;
    void setCustomLogoLoaded(bool loaded) override;
    void switchEnterRoomLogo() override;

private:
    JoinFlow *flow() const;
};

} // namespace vz::shell
