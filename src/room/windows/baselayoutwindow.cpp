#include "baselayoutwindow.h"

#include "windowfocuschangeevent.h"

namespace vz {

BaseLayoutWindow::BaseLayoutWindow(QQuickItem *parent) : UiItem(parent) {}

BaseLayoutWindow::~BaseLayoutWindow() = default;

void BaseLayoutWindow::setIsOnFocus(const bool &value)
{
    if (m_isOnFocus == value)
        return;
    m_isOnFocus = value;
    QPointer<BaseLayoutWindow> self(this);
    Q_EMIT IsOnFocusChanged();
    if (!self)
        return;
    WindowFocusChangeEvent event(WindowFocusChangeEvent::EVENT_WINDOWFOCUSCHANGE, value);
    dispatchEvent(event);
}

} // namespace vz
