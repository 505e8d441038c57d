#!/usr/bin/env bash
# The arrival of frame N through roomsim at our player against ffmpeg as the player, in one
# run: the test camera published by one client, played at once by our player and by ffmpeg
# (raw pictures on a pipe), the delay from each frame's capture read by its frame number.
# Prints median and 90th percentile (ms) and the ratio ours / ffmpeg; our showing waits for
# the sound clock's ~150 ms jitter buffer by design, so the tag arrival is printed too.
#   bench/media_latency.sh [build dir, default build] [seconds, default 10]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
seconds=${2:-10}
bin="$build/bin/media_latency_bench"
[[ -x "$bin" ]] || cmake --build "$build" --target media_latency_bench roomsim >/dev/null
out=$(QT_QPA_PLATFORM=offscreen "$bin" "$seconds" 2>/dev/null)
echo "$out"
median() { sed -n "s/^$1 .*median_ms=\([0-9]*\).*/\1/p" <<<"$out"; }
awk -v o="$(median ours_shown)" -v a="$(median ours_tag_arrival)" -v f="$(median ffmpeg_decoded)" \
  'BEGIN { if (f > 0) printf "ratio shown/ffmpeg %.2f, tag arrival/ffmpeg %.2f\n", o / f, a / f }'
