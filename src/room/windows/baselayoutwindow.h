#pragma once

#include "platform/ui/propertymacros.h"
#include "platform/ui/uiitem.h"

namespace vz {

// The base of the room's column windows (chat, video, whiteboard) and of the main menu window:
// a plain container with one focus flag. Setting IsOnFocus to a new value stores it and then
// raises WindowFocusChangeEvent ("windowFocusChange") on the window, so a listener reading
// IsOnFocus finds the new value; setting the value it holds does nothing.
class BaseLayoutWindow : public UiItem {
    Q_OBJECT
    QML_ELEMENT
    VZ_PROPERTY_TWIN(bool, IsOnFocus, isOnFocus)

public:
    explicit BaseLayoutWindow(QQuickItem *parent = nullptr);
    ~BaseLayoutWindow() override;

    bool IsOnFocus() const { return m_isOnFocus; }
    void setIsOnFocus(const bool &value);

Q_SIGNALS:
    void IsOnFocusChanged();

private:
    bool m_isOnFocus = false;
};

} // namespace vz
