#pragma once

#include "room/components/overlaybasecomponent.h"

#include <QtQml/qqmlregistration.h>

namespace vz {

// The board selection overlay (the room view's whiteboardSelectionComponent), shown while
// WhiteboardSelectionVisible of RoomContext is set.
class WhiteboardSelectionWindow : public OverlayBaseComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit WhiteboardSelectionWindow(QQuickItem *parent = nullptr);
    ~WhiteboardSelectionWindow() override;
};

} // namespace vz
