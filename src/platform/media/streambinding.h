#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>

namespace vz::rtmp {
class NetStream;
}

namespace vz::media {

class MediaPlayer;
class MediaPublisher;

// Puts a publisher's tags on a publish stream. The publisher is started when the server
// answers "NetStream.Publish.Start" and stopped when the stream is closed or destroyed, when
// the server ends the publish ("NetStream.Unpublish.Success" or a status of level "error")
// and when the binding goes. Its metadata is sent at the start and whenever it changes while
// it runs. Neither the stream nor the publisher is owned; either may go first.
class PublishBinding : public QObject {
    Q_OBJECT
public:
    PublishBinding(rtmp::NetStream *stream, MediaPublisher *publisher, QObject *parent = nullptr);
    ~PublishBinding() override;

    // Between the server's start and the end of the publish.
    bool isPublishing() const { return m_publishing; }

Q_SIGNALS:
    void publishingChanged();

private:
    void setPublishing(bool on);

    QPointer<rtmp::NetStream> m_stream;
    QPointer<MediaPublisher> m_publisher;
    bool m_publishing = false;
};

// Hands a play stream's audio and video tags to a player, which follows the stream's
// "output sound" and "output picture" switches. Neither is owned; either may go first.
class PlayBinding : public QObject {
    Q_OBJECT
public:
    PlayBinding(rtmp::NetStream *stream, MediaPlayer *player, QObject *parent = nullptr);

private:
    void follow();

    QPointer<rtmp::NetStream> m_stream;
    QPointer<MediaPlayer> m_player;
};

} // namespace vz::media
