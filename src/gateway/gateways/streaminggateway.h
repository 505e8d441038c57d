#pragma once

#include "platform/amf/amfvalue.h"
#include "platform/events/eventdispatcher.h"
#include "streamingcallbacks.h"

#include <QJsonValue>
#include <QString>

#include <limits>

namespace vz {

class ZymGateway;

// The gateway of the room's audio and video streams: the stream callbacks of
// the server turned into records and events raised on itself, the remote calls
// about the own stream's muting and raised hands, and the own stream
// description that the server asks for with "getUserStreamInfo".
//
// The description is written only through its setters. The per-broadcast
// values (stream name, has-video, has-audio, start time, mute flags) go back to
// their initial values with resetBroadcast(), which the room's clean-up calls;
// the bandwidths and the two device-permission flags, set once per run, stay.
class StreamingGateway : public EventDispatcher, public StreamingCallbacks {
public:
    // The process-wide instance, bound to ZymGateway::Instance().
    static StreamingGateway &Instance();

    // Registers itself as the gateway's streaming receiver (until destroyed).
    explicit StreamingGateway(ZymGateway &gateway);
    ~StreamingGateway() override;

    // --- the own stream description -------------------------------------------

    void setStreamName(const QString &name) { m_streamName = name; }
    void setHasVideo(bool value) { m_hasVideo = value; }
    void setHasAudio(bool value) { m_hasAudio = value; }
    void setStartTime(const QString &time) { m_startTime = time; }
    void setCameraBandwidthKbps(double kbps) { m_cameraBandwidthKbps = kbps; }
    void setMicBandwidthKbps(double kbps) { m_micBandwidthKbps = kbps; }
    // Each stores the flag, then raises "notifyFlashPermissionsChangedEvent"
    // with it (also when it did not change).
    void setCameraFlashPermissionGiven(bool given);
    void setMicrophoneFlashPermissionGiven(bool given);
    void setVideoMutted(bool muted) { m_isVideoMutted = muted; }
    void setAudioMutted(bool muted) { m_isAudioMutted = muted; }
    // The camera or the microphone permission flag.
    bool hasMicOrCamFlashPermissions() const
    {
        return m_cameraFlashPermissionGiven || m_microphoneFlashPermissionGiven;
    }
    // Back to no broadcast: stream name and start time none, the has-video,
    // has-audio and mute flags false. Bandwidths and permissions are kept.
    void resetBroadcast();
    // The description as the server gets it: one keyed object with "streamId",
    // "hasVideo", "hasAudio", "videoMuted", "audioMuted", "startTime",
    // "cameraBandwidthKbps", "micBandwidthKbps" and "muted", in this order.
    amf::Value ownStreamDescription() const;

    // Does nothing; not called by the client.
    void onHandRaised(const QJsonValue &) {}

    // --- remote calls, each with the stored stream name where said -------------

    void notifyStreamVideoMuted();
    void notifyStreamVideoUnmuted();
    void notifyStreamAudioMuted();
    void notifyStreamAudioUnmuted();
    void notifyRaiseHand(const QString &clientId, bool raised);
    void notifyLowerUserHand(const QString &participantClientId, const QString &ownClientId,
                             bool flag);
    // Not called by the client.
    void notifyPrepareDesktopSharing();
    // Not called by the client: the number, then the stored stream name.
    void notifyFlashPermissionGiven(double value);

    // --- callbacks, handed on by the main gateway ---------------------------

    // A stream object that is not an object leaves the record at its defaults:
    // the refusal itself is the news.
    void notifyStreamPublishDenied(const QJsonValue &stream) override;
    // The single-stream notices and the mute notices need a stream object;
    // anything else raises nothing.
    void notifyNewStreamInRoom(const QJsonValue &stream) override;
    void notifyStreamRemovedFromRoom(const QJsonValue &stream) override;
    // A list; elements that are not objects are left out. Anything but a list
    // raises nothing.
    void notifyNewStreamListInRoom(const QJsonValue &streams) override;
    void notifyStreamListRemovedFromRoom(const QJsonValue &streams) override;
    void streamVideoMuted(const QJsonValue &stream) override;
    void streamVideoUnmuted(const QJsonValue &stream) override;
    void streamAudioMuted(const QJsonValue &stream) override;
    void streamAudioUnmuted(const QJsonValue &stream) override;
    void stopDesktopSharing(const QJsonValue &value) override;
    void closeDesktopSharing(const QJsonValue &value) override;
    void prepareDesktopSharing(const amf::Value &value) override;
    void notifyCorruptedStream() override;
    // Raises "newBroadcastStarted", then returns ownStreamDescription().
    amf::Value getUserStreamInfo(const amf::Value &value) override;

private:
    void raiseStopVideo(const QJsonValue &stream, bool stopped, const char *callback);
    void raiseStopAudio(const QJsonValue &stream, bool stopped, const char *callback);
    void callWithStreamName(const QString &method);

    ZymGateway &m_gateway;

    QString m_streamName;
    bool m_hasVideo = false;
    bool m_hasAudio = false;
    QString m_startTime;
    double m_cameraBandwidthKbps = std::numeric_limits<double>::quiet_NaN();
    double m_micBandwidthKbps = std::numeric_limits<double>::quiet_NaN();
    bool m_cameraFlashPermissionGiven = false;
    bool m_microphoneFlashPermissionGiven = false;
    bool m_isAudioMutted = false;
    bool m_isVideoMutted = false;
};

} // namespace vz
