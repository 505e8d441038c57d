/*
 * Installs a process-wide FFmpeg log callback that formats warnings and worse into Qt debug
 * messages.
 */
#include "ffmpeglog.h"

#include <QLoggingCategory>

extern "C" {
#include <libavutil/log.h>
}

#include <cstdio>
#include <mutex>

Q_LOGGING_CATEGORY(lcFfmpeg, "vz.media.ffmpeg", QtWarningMsg)

namespace vz::media {

namespace {

void forward(void *avcl, int level, const char *format, va_list args)
{
    // FFmpeg's levels grow as severity falls, so larger values are chatter; returning here also
    // spares the formatting.
    if (level > AV_LOG_WARNING || !lcFfmpeg().isDebugEnabled())
        return;
    char line[1024];
    int prefix = 1;
    av_log_format_line2(avcl, level, format, args, line, sizeof line, &prefix);
    qCDebug(lcFfmpeg).noquote() << QString::fromUtf8(line).trimmed();
}

} // namespace

void routeFfmpegLog()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_callback(&forward); });
}

} // namespace vz::media
