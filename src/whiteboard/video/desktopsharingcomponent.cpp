/*
 * Places a borrowed video display in the holder and lets the base class size it. Attaching starts
 * the width watch; detaching undoes it and also runs on destruction.
 */
#include "desktopsharingcomponent.h"

#include <QSize>

namespace vz {

DesktopSharingComponent::DesktopSharingComponent(QQuickItem *parent) : SizedVideoItem(parent)
{
    setVisible(false);
}

DesktopSharingComponent::~DesktopSharingComponent()
{
    // The display belongs to the streaming side: never destroyed with this view.
    detachVideo();
}

void DesktopSharingComponent::attachVideo(QQuickItem *picture, double width, double height)
{
    m_streamedVideo = picture;
    setNativeSize(QSizeF(width, height));
    setScale(1);
    if (picture) {
        picture->setParentItem(holder() ? holder() : this);
        picture->setPosition(QPointF(0, 0));
        picture->setSize(QSizeF(holderWidth(), holderHeight()));
    }
    setPicture(picture);
    startWidthWatch();
    setVisible(true);
    // A width change flips the mode before sizing, so fit set here makes the first layout sizing a
    // native one.
    setFitToScreen(true);
}

void DesktopSharingComponent::detachVideo()
{
    // A display that has since been given another parent is left there.
    if (m_streamedVideo &&
        (m_streamedVideo->parentItem() == holder() || m_streamedVideo->parentItem() == this))
        m_streamedVideo->setParentItem(nullptr);
    setPicture(nullptr);
    m_streamedVideo = nullptr;
    endWidthWatch();
    setVisible(false);
}

QSizeF DesktopSharingComponent::reportedPictureSize() const
{
    if (!m_streamedVideo)
        return {0, 0};
    const QVariant size = m_streamedVideo->property("pictureSize");
    // Without a usable property the result is 0 × 0, and the base class keeps the announced size.
    return size.canConvert<QSize>() ? QSizeF(size.toSize()) : QSizeF(0, 0);
}

} // namespace vz
