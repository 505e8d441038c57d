#pragma once

#include "platform/ui/uiitem.h"

#include <QtQml/qqmlregistration.h>

namespace vz {

// The content of the permissions-changed pop-up: the current user's audio, whiteboard and
// camera rights, each a column with the right's icon, an on or off mark and a label. No logic
// and no input of its own: the skin binds to CurrentUser of RoomContext.
class PermissionsComponent : public UiItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PermissionsComponent(QQuickItem *parent = nullptr);
    ~PermissionsComponent() override;
};

} // namespace vz
