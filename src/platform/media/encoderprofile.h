#pragma once

#include "audioencoder.h"
#include "videoencoder.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace vz::media {

// A pair of encoders an outgoing stream uses, chosen by one setting (its name).
struct EncoderProfile {
    QString name;
    std::function<std::unique_ptr<VideoEncoder>(const VideoEncoderSettings &)> makeVideo;
    std::function<std::unique_ptr<AudioEncoder>()> makeAudio;
};

// FLV1 pictures and Nellymoser sound.
inline constexpr char kDefaultEncoderProfile[] = "flv1-nellymoser";

// The profile of that name; nullptr for an unknown name.
const EncoderProfile *findEncoderProfile(const QString &name);
QStringList encoderProfileNames();

} // namespace vz::media
