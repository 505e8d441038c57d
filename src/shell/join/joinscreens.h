#pragma once

#include <QString>
#include <QVariantMap>

namespace vz {

// What the join flow sets on the shell's views and reads back from them: the
// link form, the name form (`roomAvailableWindow`), the room-not-available
// screen (`roomNotAvailableWindow`), their message boxes, and the wallpaper
// and logo of the application object. The application object (or the shell's
// UI controller on its behalf) implements it; the flow holds no view.
//
// Input goes the other way, as calls on JoinFlow: the Connect button and the
// link field's enter key -> connectStep(); the name form's "onOk"/"onCancel"
// -> nameFormOk()/nameFormCancel(); the room-not-available screen's
// "onOk"/"onCancel" -> roomNotAvailableOk()/roomNotAvailableCancel(); the
// custom logo's load-complete -> customLogoLoaded().
class JoinScreens {
public:
    virtual ~JoinScreens() = default;

    // Link form: `txtJoinRoomURL` and `btnGoToJoinURL`.
    virtual QString linkFieldText() const = 0;
    virtual void setLinkFieldText(const QString &text) = 0;
    virtual void setLinkFieldEnabled(bool enabled) = 0;
    // The Connect button's loading look (`IsLoading`), label and enabled state.
    virtual void setConnectButton(bool loading, const QString &label, bool enabled) = 0;
    // `connectionErrorWindow`: show sets `ErrorText`, sets `ShowConnectionError`
    // and plays `showConnectionErrorWindow`; hide (called only while shown)
    // plays it backwards, clears the flag and empties the text.
    virtual void showConnectionError(const QString &text) = 0;
    virtual void hideConnectionError() = 0;
    // Clears the keyboard focus.
    virtual void clearFocus() = 0;

    // Both room description windows (`fillRoomDetails`): keys "title",
    // "organizedBy", "date", "startHour", "endHour", "timeZone".
    virtual void fillRoomDetails(const QVariantMap &details) = 0;

    // Name form (`roomAvailableWindow`).
    virtual QString displayNameText() const = 0;
    virtual QString accessCodeText() const = 0;
    virtual void setNameFormTokenField(bool shown) = 0; // `DisplayTokenField`
    virtual void setNameFormOkText(const QString &text) = 0;
    virtual void blockNameForm(bool blocked) = 0; // `BlockWindow`
    virtual void resetNameForm() = 0;             // `ResetWindow`
    // `displayNameAndTokenErrorWindow`, as the link form's box.
    virtual void showNameFormError(const QString &text) = 0;
    virtual void hideNameFormError() = 0;

    // Room-not-available screen (`roomNotAvailableWindow`).
    virtual void setRoomNotAvailableOkShown(bool shown) = 0; // `ShowOkButton`
    virtual void setRoomNotAvailableOkText(const QString &text) = 0;
    virtual void blockRoomNotAvailable(bool blocked) = 0;
    // `roomNotAvailableErrorWindow`: sets `WarningText`, sets
    // `ShowRoomNotAvailableError`, plays `showRoomNotAvailableErrorWindow`.
    virtual void showRoomNotAvailableWarning(const QString &text) = 0;

    // Application object: `setWallpaper`, `setLogo`, `customLogoLoaded`,
    // `switchEnterRoomLogo`. Addresses given here are empty or http(s).
    virtual void setWallpaper(const QString &address) = 0;
    virtual void setLogo(const QString &address) = 0;
    virtual void setCustomLogoLoaded(bool loaded) = 0;
    virtual void switchEnterRoomLogo() = 0;
};

} // namespace vz
