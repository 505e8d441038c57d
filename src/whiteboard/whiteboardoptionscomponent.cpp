#include "whiteboardoptionscomponent.h"

#include "showdocumentslistevent.h"
#include "showmultiplewhiteboardsevent.h"

namespace vz {

WhiteboardOptionsComponent::WhiteboardOptionsComponent(QQuickItem *parent) : UiItem(parent) {}

WhiteboardOptionsComponent::~WhiteboardOptionsComponent() = default;

void WhiteboardOptionsComponent::open()
{
    setOpen(true);
}

void WhiteboardOptionsComponent::close()
{
    setOpen(false);
}

void WhiteboardOptionsComponent::setOpen(bool open)
{
    if (m_open == open)
        return;
    m_open = open;
    Q_EMIT isOpenChanged();
}

void WhiteboardOptionsComponent::boardSelectionChosen()
{
    dispatchEvent(ShowMultipleWhiteboardsEvent());
}

void WhiteboardOptionsComponent::documentListChosen()
{
    dispatchEvent(ShowDocumentsListEvent());
}

} // namespace vz
