#pragma once

#include "platform/events/event.h"

#include <QString>

namespace vz {

// "notifyVideoBeganResize": a shared video or shared desktop starts changing its size. Not
// bubbling.
class NotifyVideoBeganResize : public Event {
public:
    static inline const QString EVENT_NOTIFYVIDEOBEGANRESIZE =
        QStringLiteral("notifyVideoBeganResize");
    NotifyVideoBeganResize();
    ~NotifyVideoBeganResize() override;
};

// "notifyVideoEndedResize": its size has settled. Not bubbling.
class NotifyVideoEndedResize : public Event {
public:
    static inline const QString EVENT_NOTIFYVIDEOENDEDRESIZE =
        QStringLiteral("notifyVideoEndedResize");
    NotifyVideoEndedResize();
    ~NotifyVideoEndedResize() override;
};

// "notifyVideoResized": the picture's holder got a new size (screen pixels). Not bubbling.
class NotifyVideoResized : public Event {
public:
    static inline const QString EVENT_NOTIFYVIDEORESIZED = QStringLiteral("notifyVideoResized");
    NotifyVideoResized(double videoWidth, double videoHeight);
    ~NotifyVideoResized() override;

    double VideoWidth() const { return m_width; }
    double VideoHeight() const { return m_height; }

private:
    double m_width;
    double m_height;
};

// "notifyVideoLoadingError": the shared video of a board could not be loaded after every
// retry. Bubbles.
class NotifyVideoLoadingErrorEvent : public Event {
public:
    static inline const QString EVENT_NOTIFYVIDEOLOADINGERROR =
        QStringLiteral("notifyVideoLoadingError");
    explicit NotifyVideoLoadingErrorEvent(QString whiteboardId);
    ~NotifyVideoLoadingErrorEvent() override;

    const QString &WhiteboardId() const { return m_whiteboardId; }

private:
    QString m_whiteboardId;
};

} // namespace vz
