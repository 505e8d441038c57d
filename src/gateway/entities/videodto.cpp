#include "videodto.h"

#include "gateway/entities/recordreader.h"

namespace vz {

VideoDTO::VideoDTO(const QJsonValue &source)
{
    const RecordReader r(source, ReadingRule::Converting);
    if (!r.hasSource())
        return;
    playingTime = r.number("playingTime");
    playing = r.boolean("playing");
    currentTime = r.number("currentTime");
    loaderIdentityKey = r.text("loaderIdentityKey");
    key = r.text("key");
    url = r.webAddress("url");
    documentType = videoKindOf(url);
    mutted = r.boolean("mutted");
}

QString VideoDTO::videoKindOf(const QString &url)
{
    const QStringView extension = QStringView(url).mid(url.lastIndexOf(QLatin1Char('.')) + 1);
    return extension == u"mp3" ? AUDIO_KIND : VIDEO_KIND;
}

} // namespace vz
