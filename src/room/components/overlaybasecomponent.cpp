#include "overlaybasecomponent.h"

#include "room/context/roomcontext.h"

#include <QSet>

#include <algorithm>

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
    connect(this, &QQuickItem::childrenChanged, this, &OverlayBaseComponent::watchChildren);
}

OverlayBaseComponent::~OverlayBaseComponent()
{
    // The children go after this part of the object: they must no longer reach it.
    disconnect(this, &QQuickItem::childrenChanged, this, &OverlayBaseComponent::watchChildren);
    for (QQuickItem *child : childItems())
        disconnect(child, nullptr, this, nullptr);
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

bool OverlayBaseComponent::showsContent() const
{
    const QList<QQuickItem *> children = childItems();
    return std::any_of(children.begin(), children.end(), [](const QQuickItem *child) {
        return child->isVisible() && child->width() > 0 && child->height() > 0;
    });
}

void OverlayBaseComponent::watchChildren()
{
    // Content made, shown or sized later changes what the overlay shows.
    for (QQuickItem *child : childItems()) {
        for (auto changed :
             {&QQuickItem::visibleChanged, &QQuickItem::widthChanged, &QQuickItem::heightChanged}) {
            connect(child, changed, this, &OverlayBaseComponent::visibilityChanged,
                    Qt::UniqueConnection);
        }
    }
    visibilityChanged();
}

void OverlayBaseComponent::visibilityChanged()
{
    if (!followsVisibility())
        return;
    // The toolkit's "show" and "hide": the overlay became visible or invisible on screen, with
    // something to see on it.
    const bool nowVisible = isVisible() && showsContent();
    if (nowVisible == m_reportedVisible)
        return;
    m_reportedVisible = nowVisible;
    setShowing(this, nowVisible);
}

} // namespace vz
