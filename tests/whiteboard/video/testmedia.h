#pragma once

#include <QString>
#include <QStringList>

namespace vz::test {

// Media files for the shared video player's tests, made with ffmpeg into `directory`:
//   flv1.flv      Sorenson H.263 320 × 240 + MP3, 6 s
//   avc.flv       H.264 + AAC, 6 s
//   first.mp4     H.264 + AAC with its index first; last.mp4 with its index at the end
//   song.mp3      MP3 alone, and song.flv, the same sound as an audio-only FLV
//   slow.flv      Sorenson H.263 + MP3, 10 s (served with a rate limit)
// False (with `why`) when ffmpeg is missing or failed.
bool makeTestMedia(const QString &directory, QString *why);
// The duration ffprobe reads from a file; -1 when it cannot.
double probeDuration(const QString &file);

} // namespace vz::test
