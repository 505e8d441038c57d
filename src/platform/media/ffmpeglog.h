#pragma once

namespace vz::media {

// Sends FFmpeg's own messages to the "vz.media.ffmpeg" logging category (debug), so that a
// broken stream from a peer does not fill the terminal. Called by every codec; runs once.
void routeFfmpegLog();

} // namespace vz::media
