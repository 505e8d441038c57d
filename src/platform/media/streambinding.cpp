/*
 * Joins an RTMP stream to a publisher or a player through Qt signals. In PublishBinding the
 * stream's status replies drive one flag through setPublishing(), which starts or stops the
 * publisher and also gates its tags. PlayBinding keeps no such flag: tags go straight to the
 * player, and follow() copies the stream's output switches. The ends are held by QPointer and
 * tested before use.
 */
#include "streambinding.h"

#include "mediaplayer.h"
#include "mediapublisher.h"
#include "platform/rtmp/netstream.h"

namespace vz::media {

PublishBinding::PublishBinding(rtmp::NetStream *stream, MediaPublisher *publisher, QObject *parent)
    : QObject(parent), m_stream(stream), m_publisher(publisher)
{
    // With either end null nothing is connected, so the binding stays idle and isPublishing()
    // stays false.
    if (!stream || !publisher)
        return;
    connect(publisher, &MediaPublisher::videoTag, this, [this](quint32 ts, const QByteArray &b) {
        if (m_publishing && m_stream)
            m_stream->sendVideo(ts, b);
    });
    connect(publisher, &MediaPublisher::audioTag, this, [this](quint32 ts, const QByteArray &b) {
        if (m_publishing && m_stream)
            m_stream->sendAudio(ts, b);
    });
    connect(publisher, &MediaPublisher::metaDataChanged, this, [this](const QVariantMap &meta) {
        if (m_publishing && m_stream)
            m_stream->sendMetaData(meta);
    });
    connect(stream, &rtmp::NetStream::status, this, [this](const amf::Value &info) {
        // A status of level "error" ends the publish whatever its code; before a start it has no
        // effect, as setPublishing() ignores an unchanged state.
        const QString code = info.get(QStringLiteral("code")).toString();
        if (code == QLatin1String("NetStream.Publish.Start"))
            setPublishing(true);
        else if (code == QLatin1String("NetStream.Unpublish.Success") ||
                 info.get(QStringLiteral("level")).toString() == QLatin1String("error"))
            setPublishing(false);
    });
    connect(stream, &rtmp::NetStream::closed, this, [this] { setPublishing(false); });
    // Qt clears QPointers before it emits destroyed, so m_stream is already null here and a tag
    // emitted during stop() is dropped.
    connect(stream, &QObject::destroyed, this, [this] { setPublishing(false); });
}

PublishBinding::~PublishBinding()
{
    // Bypasses setPublishing(), so publishingChanged is not emitted from a binding that is being
    // destroyed.
    if (m_publishing && m_publisher)
        m_publisher->stop();
}

void PublishBinding::setPublishing(bool on)
{
    if (m_publishing == on)
        return;
    // Set first: start() emits the metadata, which must go out now.
    m_publishing = on;
    if (m_publisher) {
        if (on)
            m_publisher->start();
        else
            m_publisher->stop();
    }
    // Comes last, so listeners find the flag changed and the publisher already told to start or
    // stop.
    Q_EMIT publishingChanged();
}

PlayBinding::PlayBinding(rtmp::NetStream *stream, MediaPlayer *player, QObject *parent)
    : QObject(parent), m_stream(stream), m_player(player)
{
    if (!stream || !player)
        return;
    connect(stream, &rtmp::NetStream::audioReceived, this, [this](quint32 ts, const QByteArray &b) {
        if (m_player)
            m_player->pushAudio(ts, b);
    });
    connect(stream, &rtmp::NetStream::videoReceived, this, [this](quint32 ts, const QByteArray &b) {
        if (m_player)
            m_player->pushVideo(ts, b);
    });
    connect(stream, &rtmp::NetStream::outputSoundChanged, this, &PlayBinding::follow);
    connect(stream, &rtmp::NetStream::outputPictureChanged, this, &PlayBinding::follow);
    // Takes over the switches as they stand now; the signals report later changes alone.
    follow();
}

void PlayBinding::follow()
{
    if (!m_stream || !m_player)
        return;
    m_player->setOutputSound(m_stream->outputSound());
    m_player->setOutputPicture(m_stream->outputPicture());
}

} // namespace vz::media
