#pragma once

#include "sizedvideoitem.h"

#include <QMetaObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vz {

// A participant's shared desktop on a board. The streaming side plays the stream into a video
// display and hands it over; this view holds it, shows it at its own size or fitted to the board
// and reports its size changes as the shared video player does. The stream stays with the
// streaming side. The display's size is read from its "pictureSize" property (QSize) when it has
// one.
class DesktopSharingComponent : public SizedVideoItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit DesktopSharingComponent(QQuickItem *parent = nullptr);
    ~DesktopSharingComponent() override;

    // Shows `picture`, announced at `width` × `height`. The first sizing comes with the board's
    // layout and is a native one.
    Q_INVOKABLE void attachVideo(QQuickItem *picture, double width, double height);
    // Takes the picture out of the holder if it is there, ends the width watch, hides the view.
    Q_INVOKABLE void detachVideo();
    QQuickItem *streamedVideo() const { return m_streamedVideo; }

protected:
    QSizeF reportedPictureSize() const override;

private:
    QPointer<QQuickItem> m_streamedVideo;
};

} // namespace vz
