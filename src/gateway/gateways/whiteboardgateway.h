#pragma once

#include "platform/amf/amfvalue.h"
#include "platform/events/eventdispatcher.h"
#include "whiteboardcallbacks.h"

#include <QJsonArray>
#include <QString>

namespace vz {

class ZymGateway;

// The gateway of the four shared whiteboards and the videos shown on them:
// the "whiteboard." remote calls, the command envelope in both directions, and
// the server's whiteboard and video callbacks turned into records and events
// raised on itself. No state.
//
// A drawing command travels as a list of four: the tag "whiteboard", the send
// date, the action and its parameter list.
class WhiteboardGateway : public EventDispatcher, public WhiteboardCallbacks {
public:
    static inline const QString COMMAND_TAG = QStringLiteral("whiteboard");

    // The process-wide instance, bound to ZymGateway::Instance().
    static WhiteboardGateway &Instance();

    // Registers itself as the gateway's whiteboard receiver (until destroyed).
    explicit WhiteboardGateway(ZymGateway &gateway);
    ~WhiteboardGateway() override;

    void loadVideo(const QString &key, double startPosition);
    void playVideo(double time, const QString &whiteboardId);
    void pauseVideo(double time, const QString &whiteboardId);
    void trackVideo(double time, const QString &whiteboardId);
    void muteVideo(bool muted, const QString &whiteboardId);
    // Not called by the client.
    void updateVideoTime(double time, const QString &whiteboardId);
    void changeWhiteboard(const QString &whiteboardId);
    // "whiteboard.sendVars" with one argument, the envelope: the tag, the
    // current date and time as a date, the action and the parameters as given
    // (a list, or none).
    void sendCommandToWhiteboard(const QString &action, const amf::Value &parameters = {});

    // The envelope sendCommandToWhiteboard sends, dated `epochMs`.
    static amf::Value commandEnvelope(const QString &action, const amf::Value &parameters,
                                      double epochMs);
    // Normalises a received envelope in place and returns it: element 3 becomes
    // a list (an object keyed by index texts gives its values in ascending
    // numeric order of the keys), and so do the segment list of a freehand
    // stroke and each of its segments. See WhiteboardCommand::normalizeEnvelope.
    static QJsonArray &convertWhiteboardCommandReceived(QJsonArray &envelope);

    // --- callbacks, handed on by the main gateway ---------------------------

    // An object with "currentWhiteboardId" and "whiteboardsContent"; none or
    // any other value raises nothing.
    void notifyWhiteboardsStatus(const QJsonValue &status) override;
    void notifyNewWhiteboardSelected(const QJsonValue &whiteboardId) override;
    void notifyNewDocumentInWhiteboard(const QJsonValue &documentKey,
                                       const QJsonValue &whiteboardId) override;
    void notifyDocumentPageChanged(const QJsonValue &page) override;
    // The envelope as parsed; it is normalised here. One that is not a list of
    // at least three elements with a text action raises nothing.
    void sendVarsToWhiteboard(const QJsonValue &command) override;
    // A list of url, position and key; anything shorter raises nothing.
    void notifyVideoLoaded(const QJsonValue &video) override;
    void notifyVideoUnloaded(const QJsonValue &value) override;
    void notifyVideoPlayed(const QJsonValue &time, const QJsonValue &whiteboardId) override;
    void notifyVideoPaused(const QJsonValue &time, const QJsonValue &whiteboardId) override;
    void notifyVideoTracked(const QJsonValue &time, const QJsonValue &whiteboardId) override;
    void notifyVideoMuted(const QJsonValue &muted, const QJsonValue &whiteboardId) override;

private:
    ZymGateway &m_gateway;
};

} // namespace vz
