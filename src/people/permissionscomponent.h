#pragma once

#include "platform/ui/uiitem.h"

#include <QMetaObject>
#include <QtQml/qqmlregistration.h>

namespace vz {

// The content of the permissions-changed pop-up: the current user's audio, whiteboard and
// camera rights, each a column with the right's icon, an on or off mark and a label. No input
// of its own; the three rights follow CurrentUser of RoomContext (false without one).
class PermissionsComponent : public UiItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool audio READ audio NOTIFY rightsChanged)
    Q_PROPERTY(bool whiteboard READ whiteboard NOTIFY rightsChanged)
    Q_PROPERTY(bool camera READ camera NOTIFY rightsChanged)

public:
    explicit PermissionsComponent(QQuickItem *parent = nullptr);
    ~PermissionsComponent() override;

    bool audio() const;
    bool whiteboard() const;
    bool camera() const;

Q_SIGNALS:
    void rightsChanged();

private:
    void followUser();
    QList<QMetaObject::Connection> m_userConnections;
};

} // namespace vz
