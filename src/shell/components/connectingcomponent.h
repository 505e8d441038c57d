#pragma once

#include "platform/ui/uiitem.h"

#include <QtQml/qqmlregistration.h>

namespace vz {

// The connecting screen of the shell's "Connecting" layout: one row of a shadowed label and
// the loading image connectingLoading. No properties or operations of its own.
class ConnectingComponent : public UiItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ConnectingComponent(QQuickItem *parent = nullptr);
    ~ConnectingComponent() override;
};

} // namespace vz
