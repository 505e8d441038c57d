#pragma once

#include "platform/ui/uiitem.h"

#include <QtQml/qqmlregistration.h>

namespace vz {

// The whiteboard's page pager. What the room frame uses: quickHide(), which hides it at once
// (not shown, fully transparent, invisible) without animation.
class DocumentPagerComponent : public UiItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ isShown NOTIFY shownChanged)

public:
    explicit DocumentPagerComponent(QQuickItem *parent = nullptr);
    ~DocumentPagerComponent() override;

    bool isShown() const { return m_shown; }
    Q_INVOKABLE void quickHide();

Q_SIGNALS:
    void shownChanged();

private:
    bool m_shown = false;
};

} // namespace vz
