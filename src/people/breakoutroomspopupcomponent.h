#pragma once

#include "platform/ui/uiitem.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vz {

// The breakout message's content in the room's pop-up: one horizontal group (messageContainer)
// holding one label (messageWithCountDown) that shows messageText. setMessage() copies the
// message of the moment (BreakoutRoomsMessageText of RoomContext); a later change of that text
// leaves a content already built as it is.
class BreakoutRoomsPopupComponent : public UiItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString messageText READ messageText NOTIFY messageTextChanged)

public:
    explicit BreakoutRoomsPopupComponent(QQuickItem *parent = nullptr);
    ~BreakoutRoomsPopupComponent() override;

    const QString &messageText() const { return m_messageText; }
    void setMessage();

Q_SIGNALS:
    void messageTextChanged();

private:
    QString m_messageText;
};

} // namespace vz
