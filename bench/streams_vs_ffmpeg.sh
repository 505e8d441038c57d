#!/usr/bin/env bash
# A student receiving 1, 4 and 9 remote FLV1 streams through roomsim (the whole path: RTMP,
# decoding, sinks, tiles drawn on an Xvfb display with Mesa's software OpenGL) against ffmpeg
# playing the same streams from roomsim into `-f null`, in one run. For each count it prints
# the CPU over the measured span and the peak resident memory of both as ratios (ours /
# ffmpeg), and the time from "notifyNewStreamInRoom" to the first picture (median and slowest
# stream) beside ffmpeg's time to its first picture.
#   bench/streams_vs_ffmpeg.sh [build dir, default build] [seconds, default 10]
# roomsim binds its fixed ports on 127.0.37.20 (VZ_BENCH_HOST); on a shared machine run it as
#   unshare --net bash -c 'ip link set lo up && bench/streams_vs_ffmpeg.sh'
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
seconds=${2:-10}
host=${VZ_BENCH_HOST:-127.0.37.20}
bin="$build/bin/streams_bench"
[[ -x "$bin" ]] || cmake --build "$build" --target streams_bench roomsim >/dev/null
command -v ffmpeg >/dev/null || { echo "streams_vs_ffmpeg: ffmpeg is not installed" >&2; exit 2; }

run=$(mktemp -d -t vz-streams.XXXXXX)
trap 'rm -rf "$run"' EXIT
export HOME=$run/home XDG_CONFIG_HOME=$run/home/config TMPDIR=$run
mkdir -p "$HOME"
unset XDG_RUNTIME_DIR QT_QUICK_BACKEND QSG_RENDER_LOOP

value() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<<" $2"; }
printf "%-7s %8s %8s %9s %6s %11s %11s %6s %12s %13s %6s\n" streams "idle ms" "ours ms" \
  "ffmpeg ms" ratio "ours peak" "ffmpeg peak" ratio "ours 1st ms" "ffmpeg 1st ms" ratio
for n in 1 4 9; do
  line=$("$here/tests/support/run-on-xvfb" "$bin" "$n" "$seconds" "$host" 2>"$run/bench-$n.log") || {
    echo "streams_vs_ffmpeg: $n streams failed:" >&2
    tail -n 20 "$run/bench-$n.log" >&2
    exit 1
  }
  printf "%-7s %8s %8s %9s %6s %8s kB %8s kB %6s %12s %13s %6s\n" "$n" \
    "$(value ours_idle_ms "$line")" "$(value ours_cpu_ms "$line")" "$(value ffmpeg_cpu_ms "$line")" "$(value cpu_ratio "$line")" \
    "$(value ours_peak_kb "$line")" "$(value ffmpeg_peak_kb "$line")" "$(value peak_ratio "$line")" \
    "$(value ours_first_ms "$line")" "$(value ffmpeg_first_ms "$line")" "$(value first_ratio "$line")"
done
echo "CPU: ms over ${seconds} s once every stream showed a picture (idle: ours in the room before"
echo "any stream); peak: VmHWM; first picture: median/slowest stream from its announcement (ours"
echo "shown in its tile, ffmpeg decoded); ratios ours / ffmpeg."
