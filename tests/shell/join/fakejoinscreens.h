#pragma once

#include "shell/join/joinscreens.h"

#include <QStringList>

namespace vz::test {

// The shell's views as plain state, with a log of the calls that play effects.
class FakeJoinScreens : public JoinScreens {
public:
    struct Button {
        bool loading = false;
        QString label;
        bool enabled = true;
    };

    // Link form.
    QString linkText;
    bool linkEnabled = true;
    Button connectButton;
    bool connectionErrorShown = false;
    QString connectionErrorText;
    int focusClears = 0;
    // Room details.
    QVariantMap details;
    int detailsFills = 0;
    // Name form.
    QString displayName;
    QString accessCode;
    bool tokenField = false;
    QString nameOkText;
    bool nameBlocked = false;
    int nameResets = 0;
    bool nameErrorShown = false;
    QString nameErrorText;
    // Room-not-available screen.
    bool rnaOkShown = true;
    QString rnaOkText;
    bool rnaBlocked = false;
    bool rnaWarningShown = false;
    QString rnaWarningText;
    // Branding.
    QStringList wallpapers;
    QStringList logos;
    bool customLogo = false;
    int logoSwitches = 0;

    QString linkFieldText() const override { return linkText; }
    void setLinkFieldText(const QString &text) override { linkText = text; }
    void setLinkFieldEnabled(bool enabled) override { linkEnabled = enabled; }
    void setConnectButton(bool loading, const QString &label, bool enabled) override
    {
        connectButton = Button{loading, label, enabled};
    }
    void showConnectionError(const QString &text) override
    {
        connectionErrorText = text;
        connectionErrorShown = true;
    }
    void hideConnectionError() override
    {
        connectionErrorShown = false;
        connectionErrorText.clear();
    }
    void clearFocus() override { ++focusClears; }
    void fillRoomDetails(const QVariantMap &d) override
    {
        details = d;
        ++detailsFills;
    }
    QString displayNameText() const override { return displayName; }
    QString accessCodeText() const override { return accessCode; }
    void setNameFormTokenField(bool shown) override { tokenField = shown; }
    void setNameFormOkText(const QString &text) override { nameOkText = text; }
    void blockNameForm(bool blocked) override { nameBlocked = blocked; }
    void resetNameForm() override
    {
        nameBlocked = false;
        displayName.clear();
        accessCode.clear();
        ++nameResets;
    }
    void showNameFormError(const QString &text) override
    {
        nameErrorText = text;
        nameErrorShown = true;
    }
    void hideNameFormError() override
    {
        nameErrorShown = false;
        nameErrorText.clear();
    }
    void setRoomNotAvailableOkShown(bool shown) override { rnaOkShown = shown; }
    void setRoomNotAvailableOkText(const QString &text) override { rnaOkText = text; }
    void blockRoomNotAvailable(bool blocked) override { rnaBlocked = blocked; }
    void showRoomNotAvailableWarning(const QString &text) override
    {
        rnaWarningText = text;
        rnaWarningShown = true;
    }
    void setWallpaper(const QString &address) override { wallpapers << address; }
    void setLogo(const QString &address) override { logos << address; }
    void setCustomLogoLoaded(bool loaded) override { customLogo = loaded; }
    void switchEnterRoomLogo() override { ++logoSwitches; }
};

} // namespace vz::test
