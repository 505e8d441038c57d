#pragma once

#include "room/components/overlaybasecomponent.h"

#include <QtQml/qqmlregistration.h>

namespace vz {

// The document library overlay (the room view's documentsListWindow), shown while
// ShowDocumentsList of RoomContext is set.
class DocumentListWindow : public OverlayBaseComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit DocumentListWindow(QQuickItem *parent = nullptr);
    ~DocumentListWindow() override;
};

} // namespace vz
