/*
 * Defines the events with which a shared picture reports its sizing and a failed load. Each
 * constructor hands the Event base its name and whether it bubbles: only the loading error does.
 * Sizes and board id are set here once, then read through const getters.
 */
#include "videoresizeevents.h"

namespace vz {

NotifyVideoBeganResize::NotifyVideoBeganResize() : Event(EVENT_NOTIFYVIDEOBEGANRESIZE, false) {}
NotifyVideoBeganResize::~NotifyVideoBeganResize() = default;

NotifyVideoEndedResize::NotifyVideoEndedResize() : Event(EVENT_NOTIFYVIDEOENDEDRESIZE, false) {}
NotifyVideoEndedResize::~NotifyVideoEndedResize() = default;

NotifyVideoResized::NotifyVideoResized(double videoWidth, double videoHeight)
    : Event(EVENT_NOTIFYVIDEORESIZED, false), m_width(videoWidth), m_height(videoHeight)
{}
NotifyVideoResized::~NotifyVideoResized() = default;

NotifyVideoLoadingErrorEvent::NotifyVideoLoadingErrorEvent(QString whiteboardId)
    : Event(EVENT_NOTIFYVIDEOLOADINGERROR, true), m_whiteboardId(std::move(whiteboardId))
{}
NotifyVideoLoadingErrorEvent::~NotifyVideoLoadingErrorEvent() = default;

} // namespace vz
