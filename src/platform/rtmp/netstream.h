#pragma once

#include "platform/amf/amfvalue.h"
#include "platform/events/eventdispatcher.h"
#include "platform/rtmp/streamsink.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

namespace vz::rtmp {

class NetConnection;

// One live stream on a NetConnection, RTMP or RTMPT alike: either published
// (publish(name, "live"), then sendAudio/sendVideo/sendMetaData) or played
// (play(name), then audioReceived/videoReceived/metaDataReceived).
//
// The message stream is made with "createStream" when the object is made on an
// open connection; publish() or play() asked for before the server's answer is
// sent as soon as the stream id is known. Media handed over before that is
// dropped (a live stream has no past).
//
// Status: the server's "onStatus" on this stream is dispatched as a
// NetStatusEvent ("netStatus") on the stream and emitted as status(); codes
// like "NetStream.Publish.Start", "NetStream.Play.Start". Stream Begin and
// Stream EOF of this stream are emitted as streamBegin() / streamEof().
//
// Audio and video messages carry FLV tag bodies. A received body too short for
// its tag header, or with a frame type or codec id no tag has, is dropped with
// a debug line. On the send side the connection's pending bytes are watched:
// above kSendQueueLimit video inter frames are dropped up to the next keyframe
// (which is sent), above kSendQueueHardLimit keyframes too; audio is never
// dropped here.
//
// close() sends "closeStream" on the stream and then "deleteStream" and emits
// closed(); it is also done by the destructor. Once the connection is closed, replaced or destroyed
// the stream delivers nothing more and sends nothing.
//
// "Output sound" and "output picture" are local switches of a play stream: the
// player reads them; they change nothing on the wire.
class NetStream : public QObject, public EventDispatcher, private StreamSink {
    Q_OBJECT
    Q_PROPERTY(bool outputSound READ outputSound WRITE setOutputSound NOTIFY outputSoundChanged)
    Q_PROPERTY(
        bool outputPicture READ outputPicture WRITE setOutputPicture NOTIFY outputPictureChanged)
public:
    enum class State { Creating, Ready, Closed };
    enum class Mode { None, Publish, Play };

    static constexpr qint64 kSendQueueLimit = 64 * 1024;
    static constexpr qint64 kSendQueueHardLimit = 512 * 1024;
    // Chunk streams of this stream's media (commands and data use chunkstream::Stream).
    static constexpr quint32 kAudioChunkStream = 6;
    static constexpr quint32 kVideoChunkStream = 7;

    // The connection is not owned; the stream outlives it safely.
    explicit NetStream(NetConnection *connection, QObject *parent = nullptr);
    ~NetStream() override;

    // "publish" with the name and the type ("live").
    void publish(const QString &name, const QString &type = QStringLiteral("live"));
    // "play" with the name.
    void play(const QString &name);
    // "receiveAudio" / "receiveVideo" of a play stream: whether the server sends it.
    void receiveAudio(bool on);
    void receiveVideo(bool on);
    void close();

    void sendAudio(quint32 timestampMs, const QByteArray &flvAudioTagBody);
    // A keyframe has 1 in the high nibble of byte 0.
    void sendVideo(quint32 timestampMs, const QByteArray &flvVideoTagBody);
    // "@setDataFrame" "onMetaData" with the map as an ECMA array (numbers,
    // Booleans, texts and nested maps).
    void sendMetaData(const QVariantMap &meta);

    bool outputSound() const { return m_outputSound; }
    void setOutputSound(bool on);
    bool outputPicture() const { return m_outputPicture; }
    void setOutputPicture(bool on);

    State state() const { return m_state; }
    Mode mode() const { return m_mode; }
    QString name() const { return m_name; }
    quint32 streamId() const { return m_streamId; }
    // Video messages dropped by the send side so far.
    int droppedVideoFrames() const { return m_droppedVideo; }

Q_SIGNALS:
    void status(const vz::amf::Value &info);
    void streamBegin();
    void streamEof();
    void audioReceived(quint32 timestampMs, const QByteArray &body);
    void videoReceived(quint32 timestampMs, const QByteArray &body);
    void metaDataReceived(const QVariantMap &meta);
    void outputSoundChanged();
    void outputPictureChanged();
    // close() was called on a stream that was not closed yet.
    void closed();

private:
    void streamCommand(quint32 streamId, const CommandMessage &command) override;
    void streamMessage(quint32 streamId, const RtmpMessage &message) override;
    void onCreated(quint32 streamId);
    void start();
    void sendCommand(const QString &name, const amf::List &args);
    bool connected() const;
    void dataMessage(const RtmpMessage &message);

    QPointer<NetConnection> m_connection;
    State m_state = State::Creating;
    Mode m_mode = Mode::None;
    QString m_name;
    QString m_publishType;
    quint32 m_streamId = 0;
    bool m_outputSound = true;
    bool m_outputPicture = true;
    bool m_awaitKeyFrame = false;
    int m_droppedVideo = 0;
    // Receive flags asked for before the stream id was known.
    std::optional<bool> m_receiveAudio;
    std::optional<bool> m_receiveVideo;
};

} // namespace vz::rtmp
