#pragma once

#include "mediatesthelpers.h"
#include "platform/media/audiomixer.h"
#include "platform/media/mediaplayer.h"
#include "platform/media/streambinding.h"
#include "platform/media/videocapture.h"
#include "platform/rtmp/netstream.h"

#include <QSize>
#include <QStringList>

#include <vector>

namespace vz::test {

// One stream played through the whole path of the client (NetStream, PlayBinding,
// MediaPlayer, the mixer) and what came out of it: the pictures shown, the frame numbers the
// test camera drew into them, and the strongest frequency of each 100 ms of its sound.
struct StreamPlayback {
    static constexpr int kSoundWindow = media::AudioMixer::kRate / 10;

    StreamPlayback(rtmp::NetConnection *connection, const QString &name)
        : stream(connection), player(name), binding(&stream, &player), m_name(name)
    {
        QObject::connect(&stream, &rtmp::NetStream::status, [this](const amf::Value &info) {
            codes << info.get(QStringLiteral("code")).toString();
        });
        QObject::connect(&player, &media::MediaPlayer::pictureShown, [this](const QVideoFrame &f) {
            ++pictures;
            size = f.size();
            frameNumbers.push_back(media::TestVideoCapture::readFrameNumber(f));
        });
        stream.play(name);
    }

    // Takes the next 100 ms of the stream's sound from the mixer once it sounds (the only
    // stream there); call it while waiting.
    void listen()
    {
        if (media::AudioMixer::instance().position(m_name) < 0)
            return;
        tones.push_back(strongestFrequency(media::AudioMixer::instance().mix(kSoundWindow),
                                           media::AudioMixer::kRate, 100, 3000, 10));
    }
    int tonesAt(double frequency) const
    {
        int n = 0;
        for (double f : tones)
            n += std::abs(f - frequency) <= 10;
        return n;
    }

    rtmp::NetStream stream;
    media::MediaPlayer player;
    media::PlayBinding binding;
    QStringList codes;
    int pictures = 0;
    QSize size;
    std::vector<int> frameNumbers;
    std::vector<double> tones;

private:
    QString m_name;
};

} // namespace vz::test
