#pragma once

#include "platform/ui/uiitem.h"

#include <QtQml/qqmlregistration.h>

namespace vz {

// The privacy-policy overlay laid over the link form, built like the room's pop-up: the
// block-out modalBlockOut over the whole area and a panel (contentContainer,
// contentBackground, content, myGroup) with a title bar, the message lblMessage and the row
// popupButtonsContainer with okButton. Raises "onOk" (plain) when OK is tapped; the
// application object makes a new one for each showing and drops it then.
class PrivacyPolicyWindow : public UiItem {
    Q_OBJECT
    QML_ELEMENT

public:
    static inline const QString EVENT_ONOK = QStringLiteral("onOk");

    explicit PrivacyPolicyWindow(QQuickItem *parent = nullptr);
    ~PrivacyPolicyWindow() override;

    Q_INVOKABLE void okTapped();
};

} // namespace vz
