#include "overlaybasecomponent.h"

#include "room/context/roomcontext.h"

#include <QSet>

namespace vz {

namespace {

QSet<const void *> &sources()
{
    static QSet<const void *> showing;
    return showing;
}

void publish()
{
    RoomContext::setIsShowingPopUp(!sources().isEmpty());
}

} // namespace

OverlayBaseComponent::OverlayBaseComponent(QQuickItem *parent) : UiItem(parent)
{
    connect(this, &QQuickItem::visibleChanged, this, &OverlayBaseComponent::visibilityChanged);
}

OverlayBaseComponent::~OverlayBaseComponent()
{
    if (sources().remove(this))
        publish();
}

void OverlayBaseComponent::setShowing(const void *source, bool showing)
{
    if (!source)
        return;
    if (showing)
        sources().insert(source);
    else
        sources().remove(source);
    publish();
}

bool OverlayBaseComponent::isShowing(const void *source)
{
    return sources().contains(source);
}

bool OverlayBaseComponent::anyShowing()
{
    return !sources().isEmpty();
}

void OverlayBaseComponent::forgetAllSources()
{
    sources().clear();
}

void OverlayBaseComponent::visibilityChanged()
{
    if (!followsVisibility())
        return;
    // The toolkit's "show" and "hide": the overlay became visible or invisible on screen.
    const bool nowVisible = isVisible();
    if (nowVisible == m_reportedVisible)
        return;
    m_reportedVisible = nowVisible;
    setShowing(this, nowVisible);
}

} // namespace vz
