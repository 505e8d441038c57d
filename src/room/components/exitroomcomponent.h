#pragma once

#include "platform/ui/uiitem.h"

#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace vz {

// The exit confirmation's content: the message label and the close-room row, which starts
// unticked. A tap on the row (the skin calls toggleCloseRoom()) flips CloseRoom and raises
// CloseRoomCheckEvent with the new state on the content.
//
// Named parts: lblMessage, closeRoomContainer.
class ExitRoomComponent : public UiItem {
    Q_OBJECT
    QML_ELEMENT
    // Read-only for the skin: only the row's tap changes it.
    Q_PROPERTY(bool CloseRoom READ CloseRoom NOTIFY CloseRoomChanged)
    Q_PROPERTY(bool closeRoom READ CloseRoom NOTIFY CloseRoomChanged)
    // Whether the close-room row shows; the opener shows it to teachers only, for whom alone
    // it changes what OK does.
    Q_PROPERTY(bool closeRoomShown READ closeRoomShown WRITE setCloseRoomShown NOTIFY
                   closeRoomShownChanged)
    Q_PROPERTY(QUrl checkSourceOn READ checkSourceOn CONSTANT)
    Q_PROPERTY(QUrl checkSourceOff READ checkSourceOff CONSTANT)

public:
    explicit ExitRoomComponent(QQuickItem *parent = nullptr);
    ~ExitRoomComponent() override;

    // The row's tap.
    Q_INVOKABLE void toggleCloseRoom();

    bool CloseRoom() const { return m_closeRoom; }
    bool closeRoomShown() const { return m_closeRoomShown; }
    void setCloseRoomShown(bool shown);
    static QUrl checkSourceOn();
    static QUrl checkSourceOff();

Q_SIGNALS:
    void CloseRoomChanged();
    void closeRoomShownChanged();

private:
    bool m_closeRoom = false;
    bool m_closeRoomShown = true;
};

} // namespace vz
