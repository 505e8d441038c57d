#pragma once

#include "platform/ui/propertymacros.h"
#include "platform/ui/uiitem.h"

#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vz {

// The room description window: the room's details, a display-name field, an access-code field
// and OK and Cancel. The application object holds two: the name form (roomAvailableWindow,
// declared with DisplayNameField true) and the room-not-available screen
// (roomNotAvailableWindow). The window checks nothing; it shows what the join flow gives it.
//
// Raises "onOk" (OK tapped, or the keyboard's enter action in either field) and "onCancel"
// (Cancel tapped), plain and not bubbling, whatever the fields hold, and neither while blocked.
//
// Parts: lblRoomTitle, lblOrganizerName, lblDate, lblStartHour, lblEndHour, lblGMT, the fixed
// captions lblOrganizer, lblFrom, lblTo, lblSpace, iconDate, iconDuration, iconGMT (in the rows
// dateDescription with dateTexts, durationDescription, gmtDescription), txtDisplayUserName and
// txtAccesCode in inputFields, okButton and cancelButton in buttonsContainer, and the panel
// contentContainer, contentBackground, content. The skin binds the detail labels to the
// detail properties below and the fields' and buttons' enabled flags to !blockWindowComponents.
class RoomDescriptionComponent : public UiItem {
    Q_OBJECT
    QML_ELEMENT

    VZ_OBSERVABLE(QString, OkButtonText, okButtonText, QStringLiteral(""))
    VZ_OBSERVABLE(bool, ShowOkButton, showOkButton, true)
    VZ_OBSERVABLE(bool, DisplayNameField, displayNameField, false)
    VZ_OBSERVABLE(bool, DisplayTokenField, displayTokenField, false)
    // The host's width, set by the layout; 0 while not set.
    VZ_OBSERVABLE(qreal, OwnerWidth, ownerWidth, 0)

    Q_PROPERTY(
        bool blockWindowComponents READ blockWindowComponents NOTIFY blockWindowComponentsChanged)
    Q_PROPERTY(QString roomTitle READ roomTitle NOTIFY detailsChanged)
    Q_PROPERTY(QString organizerName READ organizerName NOTIFY detailsChanged)
    Q_PROPERTY(QString date READ date NOTIFY detailsChanged)
    Q_PROPERTY(QString startHour READ startHour NOTIFY detailsChanged)
    Q_PROPERTY(QString endHour READ endHour NOTIFY detailsChanged)
    Q_PROPERTY(QString timeZone READ timeZone NOTIFY detailsChanged)
    Q_PROPERTY(QUrl iconCalendarClass READ iconCalendarClass CONSTANT)
    Q_PROPERTY(QUrl iconClockClass READ iconClockClass CONSTANT)
    Q_PROPERTY(QUrl iconGlobeClass READ iconGlobeClass CONSTANT)

public:
    static inline const QString EVENT_ONOK = QStringLiteral("onOk");
    static inline const QString EVENT_ONCANCEL = QStringLiteral("onCancel");

    explicit RoomDescriptionComponent(QQuickItem *parent = nullptr);
    ~RoomDescriptionComponent() override;

    // Keys "title", "organizedBy", "date", "startHour", "endHour", "timeZone", shown as they
    // are; a missing entry shows empty.
    Q_INVOKABLE void fillRoomDetails(const QVariantMap &details);
    // The OK button's loading look, and no input to the fields and buttons while blocked.
    Q_INVOKABLE void BlockWindow(bool block);
    // Unblocks and empties both fields; details, OK label and flags stay.
    Q_INVOKABLE void ResetWindow();

    // The fields' texts (the parts' text), "" without the part.
    QString displayNameText() const;
    QString accessCodeText() const;

    bool blockWindowComponents() const { return m_blockWindowComponents; }
    QString roomTitle() const { return m_roomTitle; }
    QString organizerName() const { return m_organizerName; }
    QString date() const { return m_date; }
    QString startHour() const { return m_startHour; }
    QString endHour() const { return m_endHour; }
    QString timeZone() const { return m_timeZone; }

    static QUrl iconCalendarClass();
    static QUrl iconClockClass();
    static QUrl iconGlobeClass();

    // Input from the skin.
    Q_INVOKABLE void okTapped();
    Q_INVOKABLE void cancelTapped();
    Q_INVOKABLE void fieldAccepted();

Q_SIGNALS:
    void blockWindowComponentsChanged();
    void detailsChanged();

private:
    QString m_roomTitle;
    QString m_organizerName;
    QString m_date;
    QString m_startHour;
    QString m_endHour;
    QString m_timeZone;
    bool m_blockWindowComponents = false;
};

} // namespace vz
