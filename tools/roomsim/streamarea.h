#pragma once

#include "platform/rtmp/rtmpmessage.h"
#include "roomsim/roomarea.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointer>

namespace vz {

// The live streams of the room and the own stream description.
//
// Description: after a client has entered, the server asks it with
// "getUserStreamInfo" (one argument, which the client ignores) and journals
// the answer as {"kind":"streamInfo", "keys": [the answer's keys in the order
// they came], "value": the answer}; it asks again when the client publishes
// under its broadcast id. The mute notices of the own stream are relayed to
// the others:
//
//   "conference.notifyStreamVideoMuted" / ...VideoUnmuted (stream name):
//       streamVideoMuted / streamVideoUnmuted {streamPublishedName}
//   "conference.notifyStreamAudioMuted" / ...AudioUnmuted (stream name):
//       streamAudioMuted / streamAudioUnmuted [{streamPublishedName}]
//
// Streams: "publish" (name, type) on a message stream is answered
// NetStream.Publish.Start (NetStream.Publish.BadName while another connection
// publishes the name); "play" (name) Stream Begin and NetStream.Play.Start,
// or NetStream.Play.StreamNotFound for a name neither published nor declared
// in the room file. "receiveAudio" / "receiveVideo" (flag) set what a play
// stream gets. Every audio, video and data message of a publish stream goes to
// each play stream of its name as its flags say; a player that joins late gets
// the stream's metadata and codec headers first and its video from the next
// keyframe on. A player whose connection holds more than kRelayQueueLimit
// unsent bytes loses video inter frames up to the next keyframe (never audio).
// A tag body too short for its header is dropped with a debug line.
//
// Announcing: a publish under a client's broadcast id is announced to the
// others, once the second "getUserStreamInfo" answered, with
// "notifyNewStreamInRoom" [StreamInfo]; a publish by a plain player (ffmpeg
// with -rtmp_app <room path> -rtmp_playpath <name>) of a name the room file
// declares under "streams" is announced with the declared record. Entering
// clients get "notifyNewStreamListInRoom" with every announced stream. When a
// publish ends ("closeStream", "deleteStream", the connection gone)
// "notifyStreamRemovedFromRoom" [StreamInfo] goes to the others.
//
// Journal: {"kind":"publish", "name", "stream", "type"}, {"kind":"play",
// "name", "stream", "receiveAudio", "receiveVideo"} (again after each receive
// command, with the flags then) and {"kind":"streamClose", "name", "stream",
// "mode": "publish"|"play"}.
class StreamArea : public RoomArea {
public:
    static constexpr qint64 kRelayQueueLimit = 256 * 1024;

    explicit StreamArea(SimRoom &room);
    QString name() const override { return QStringLiteral("streams"); }

    void entering(SimClient &client) override;
    void entered(SimClient &client) override;
    void gone(SimClient &client) override;
    void streamMessage(SimClient &client, const rtmp::RtmpMessage &message) override;
    void streamDeleted(SimClient &client, quint32 streamId) override;

private:
    struct Publish {
        QPointer<SimClient> client;
        quint32 streamId = 0;
        QString name;
        QJsonObject info; // the StreamInfo once announced
        bool announced = false;
        QByteArray metaData; // the onMetaData body as players get it
        QByteArray videoHeader;
        QByteArray audioHeader;
    };
    struct Play {
        QPointer<SimClient> client;
        quint32 streamId = 0;
        QString name;
        bool audio = true;
        bool video = true;
        bool awaitKeyFrame = true;
    };

    CallAnswer publish(SimClient &client, const Call &call);
    CallAnswer play(SimClient &client, const Call &call);
    CallAnswer receive(SimClient &client, const Call &call, bool video);
    CallAnswer closeStream(SimClient &client, const Call &call);
    void askStreamInfo(SimClient &client, bool announce);
    void announce(Publish &publish);
    void endPublish(qsizetype index);
    void endPlays(SimClient &client, quint32 streamId);
    void startPlay(Play &play, const Publish *publish);
    void relay(Publish &publish, const rtmp::RtmpMessage &message);
    bool sendTo(Play &play, const rtmp::RtmpMessage &message);
    void journalPlay(const Play &play) const;
    qsizetype findPublish(const SimClient &client, quint32 streamId) const;
    qsizetype findPublish(const QString &name) const;
    QJsonObject declared(const QString &name) const;

    QList<Publish> m_publishes;
    QList<Play> m_plays;
    QHash<QString, QJsonObject> m_declared; // room file "streams" by name
    // Room file "publishDenied": {displayName, count} rules; a count of -1 fires every time.
    struct DenyRule {
        QString displayName;
        int count = -1;
    };
    QList<DenyRule> m_denyRules;
    bool denies(const SimClient &client);
};

} // namespace vz
