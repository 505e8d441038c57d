#!/usr/bin/env bash
# The shared video player's stream against ffmpeg on the same files from roomsim's HTTP side on
# loopback (127.0.19.5): CPU time of playing in real time (ours / `ffmpeg -re -i URL -f null -`,
# which decodes without showing), peak memory for a 10 MB and a 200 MB file of the same kind
# (ratio; the buffer is on disk), and the time from a seek inside the downloaded part to its
# first picture.
#   bench/video_player_vs_ffmpeg.sh [build dir, default build]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
bin="$build/bin/video_player_bench"
roomsim="$build/bin/roomsim"
[[ -x "$bin" ]] || cmake --build "$build" --target video_player_bench >/dev/null
[[ -x "$roomsim" ]] || cmake --build "$build" --target roomsim >/dev/null
work=$(mktemp -d)
host=127.0.19.5
port=18719
server=
cleanup() {
  [[ -n "$server" ]] && { kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT
ff=(ffmpeg -hide_banner -nostdin -loglevel error -y)
src() { echo "-f lavfi -i testsrc=size=$1:rate=25:duration=$2 -f lavfi -i sine=f=440:duration=$2"; }

# shellcheck disable=SC2046
"${ff[@]}" $(src 320x240 20) -c:v flv -b:v 500k -g 50 -c:a libmp3lame -ar 44100 "$work/flv1-320.flv"
# shellcheck disable=SC2046
"${ff[@]}" $(src 640x480 20) -c:v libx264 -preset veryfast -g 50 -pix_fmt yuv420p -c:a aac \
  "$work/h264-640.flv"
# Noise keeps the bit rate up, so the two sizes differ by length alone.
for spec in "mem-10 2" "mem-200 40"; do
  set -- $spec
  # shellcheck disable=SC2046
  "${ff[@]}" $(src 640x480 "$2") -vf noise=alls=40:allf=t -c:v libx264 -preset ultrafast \
    -b:v 40M -minrate 40M -maxrate 40M -bufsize 20M -g 50 -pix_fmt yuv420p -c:a aac "$work/$1.flv"
done

"$roomsim" --host "$host" --http-port "$port" --rtmp-port 0 --rtmpt-port 0 --media-dir "$work" \
  --duration 600 >"$work/roomsim.out" 2>"$work/roomsim.err" &
server=$!
for _ in $(seq 100); do
  grep -q '^Ready' "$work/roomsim.out" 2>/dev/null && break
  sleep 0.05
done
base="http://$host:$port/media"

ffmpeg_ms() { # URL [seconds]
  local t=()
  [[ $# -gt 1 ]] && t=(-t "$2")
  ffmpeg -hide_banner -nostdin -benchmark -re "${t[@]}" -i "$1" -f null - 2>&1 |
    sed -n 's/.*utime=\([0-9.]*\)s stime=\([0-9.]*\)s.*/\1 \2/p' | awk '{printf "%.1f", ($1 + $2) * 1000}'
}
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p"; }

echo "case                 ours cpu ms  ffmpeg cpu ms  ratio (goal <= 1.5)"
for f in flv1-320.flv h264-640.flv; do
  ours=$("$bin" play "$base/$f" 25 | field cpu_ms)
  theirs=$(ffmpeg_ms "$base/$f")
  awk -v n="$f" -v o="$ours" -v t="$theirs" 'BEGIN { printf "%-20s %12.1f %14.1f %6.2f\n", n, o, t, o / t }'
done

echo
echo "peak resident memory, 3 s played   10 MB file  200 MB file  ratio (goal about 1)"
p10=$("$bin" play "$base/mem-10.flv" 3 | field peak_kb)
p200=$("$bin" play "$base/mem-200.flv" 3 | field peak_kb)
awk -v a="$p10" -v b="$p200" 'BEGIN { printf "%-34s %8d kB  %8d kB  %5.2f\n", "ours", a, b, b / a }'

echo
for f in flv1-320.flv h264-640.flv; do
  ms=$("$bin" seek "$base/$f" 12 | field seek_ms)
  echo "seek inside the downloaded part to its first picture, $f: ${ms} ms"
done
