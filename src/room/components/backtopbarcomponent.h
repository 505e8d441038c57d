#pragma once

#include "platform/ui/uiitem.h"

#include <QtQml/qqmlregistration.h>

namespace vz {

// The back bar of the room's overlays (their part goBackMenu): a background and the hit area
// backHitArea with the icon back. A tap raises the bubbling "goBackMenu" from the bar.
class BackTopbarComponent : public UiItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString icon READ icon CONSTANT)

public:
    explicit BackTopbarComponent(QQuickItem *parent = nullptr);
    ~BackTopbarComponent() override;

    QString icon() const { return QStringLiteral("back"); }
    // From the skin: a tap on backHitArea.
    Q_INVOKABLE void backTapped();
};

} // namespace vz
