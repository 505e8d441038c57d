#pragma once

#include <QJsonValue>
#include <QString>

#include <limits>

namespace vz {

// A video shown on a board (converting reading; the field names are the JSON keys).
// The address is kept only with an http or https scheme; the kind is derived from
// it. Built without an object, every field is none, false or NaN, the kind included.
struct VideoDTO {
    static inline const QString AUDIO_KIND = QStringLiteral("audio");
    static inline const QString VIDEO_KIND = QStringLiteral("video");

    double playingTime = std::numeric_limits<double>::quiet_NaN();
    bool playing = false;
    double currentTime = std::numeric_limits<double>::quiet_NaN();
    QString loaderIdentityKey;
    QString key;
    QString url;
    QString documentType;
    bool mutted = false;

    VideoDTO() = default;
    explicit VideoDTO(const QJsonValue &source);

    // "audio" when the text after the address's last "." (the whole address when it
    // holds none) is exactly "mp3", else "video".
    static QString videoKindOf(const QString &url);
};

} // namespace vz
