#pragma once

#include <QJsonValue>

namespace vz {

// The whiteboard and shared-video callbacks as the main gateway hands them
// on: each value is the parsed JSON of the server's argument (Undefined when
// the argument was missing or not valid JSON).
class WhiteboardCallbacks {
public:
    virtual ~WhiteboardCallbacks() = default;

    virtual void notifyWhiteboardsStatus(const QJsonValue &status) = 0;
    virtual void notifyNewWhiteboardSelected(const QJsonValue &whiteboardId) = 0;
    // `whiteboardId` is Undefined when the server sent the document key only.
    virtual void notifyNewDocumentInWhiteboard(const QJsonValue &documentKey,
                                               const QJsonValue &whiteboardId) = 0;
    virtual void notifyDocumentPageChanged(const QJsonValue &page) = 0;
    // One command list as parsed; the receiver normalises it
    // (convertWhiteboardCommandReceived) before use.
    virtual void sendVarsToWhiteboard(const QJsonValue &command) = 0;
    virtual void notifyVideoLoaded(const QJsonValue &video) = 0;
    virtual void notifyVideoUnloaded(const QJsonValue &value) = 0;
    virtual void notifyVideoPlayed(const QJsonValue &time, const QJsonValue &whiteboardId) = 0;
    virtual void notifyVideoPaused(const QJsonValue &time, const QJsonValue &whiteboardId) = 0;
    virtual void notifyVideoTracked(const QJsonValue &time, const QJsonValue &whiteboardId) = 0;
    virtual void notifyVideoMuted(const QJsonValue &muted, const QJsonValue &whiteboardId) = 0;
};

} // namespace vz
