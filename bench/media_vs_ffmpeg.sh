#!/usr/bin/env bash
# Our media path against ffmpeg on the same input, in one run; prints CPU-time ratios (ours /
# ffmpeg's, per stream) and, with heaptrack installed, peak heap per stream.
#   decode: 1, 4, 9 and 16 FLV1 192 x 144 streams with Nellymoser, and H.264 with AAC at
#           320 x 240 and 640 x 480, against `ffmpeg -i ... -f null -` once per stream
#   encode: 10 s of FLV1 192 x 144 at 25 fps and Nellymoser 11025 Hz mono, against ffmpeg with
#           the same settings
#   bench/media_vs_ffmpeg.sh [build dir, default build]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
bin="$build/bin/media_bench"
[[ -x "$bin" ]] || cmake --build "$build" --target media_bench >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ff=(ffmpeg -hide_banner -nostdin -loglevel error -y)

"${ff[@]}" -f lavfi -i testsrc=size=192x144:rate=25 -f lavfi -i sine=f=440:sample_rate=11025 -t 10 \
  -c:v flv -b:v 88k -g 50 -c:a nellymoser -ar 11025 -ac 1 "$work/flv1.flv"
for size in 320x240 640x480; do
  "${ff[@]}" -f lavfi -i testsrc=size=$size:rate=25 -f lavfi -i sine=f=440 -t 10 \
    -c:v libx264 -preset veryfast -g 50 -pix_fmt yuv420p -c:a aac "$work/h264-$size.flv"
done

# CPU ms of ffmpeg decoding a file to nothing (user + system from -benchmark).
ffmpeg_decode_ms() {
  ffmpeg -hide_banner -nostdin -benchmark -i "$1" -f null - 2>&1 |
    sed -n 's/.*utime=\([0-9.]*\)s stime=\([0-9.]*\)s.*/\1 \2/p' | awk '{printf "%.1f", ($1 + $2) * 1000}'
}
ours_ms() { "$bin" "$@" 2>/dev/null | sed -n 's/^cpu_ms=\([0-9.]*\).*/\1/p'; }
peak_kb() {
  command -v heaptrack >/dev/null 2>&1 || { echo "-"; return; }
  local out="$work/heap-$RANDOM"
  heaptrack -o "$out" "$@" >/dev/null 2>&1 || { echo "-"; return; }
  heaptrack_print "$out".* 2>/dev/null | sed -n 's/^peak heap memory consumption: \(.*\)$/\1/p' | head -n 1
}

echo "case                      ours ms/stream  ffmpeg ms/stream  ratio  ours peak (all)  ffmpeg peak (one)"
report() { # name streams ours_total ffmpeg_per_stream ours_peak ffmpeg_peak
  awk -v n="$1" -v s="$2" -v o="$3" -v f="$4" -v op="$5" -v fp="$6" \
    'BEGIN { printf "%-25s %14.1f %17.1f %6.2f  %14s  %16s\n", n, o / s, f, (o / s) / f, op, fp }'
}
ff_flv1=$(ffmpeg_decode_ms "$work/flv1.flv")
ff_flv1_peak=$(peak_kb ffmpeg -hide_banner -nostdin -loglevel error -i "$work/flv1.flv" -f null -)
for n in 1 4 9 16; do
  report "decode FLV1 x$n" "$n" "$(ours_ms decode "$work/flv1.flv" "$n")" "$ff_flv1" \
    "$(peak_kb "$bin" decode "$work/flv1.flv" "$n")" "$ff_flv1_peak"
done
for size in 320x240 640x480; do
  f="$work/h264-$size.flv"
  report "decode H.264 $size" 1 "$(ours_ms decode "$f" 1)" "$(ffmpeg_decode_ms "$f")" \
    "$(peak_kb "$bin" decode "$f" 1)" "$(peak_kb ffmpeg -hide_banner -nostdin -loglevel error -i "$f" -f null -)"
done
ff_encode=$(ffmpeg -hide_banner -nostdin -benchmark -f lavfi -i testsrc=size=192x144:rate=25 \
  -f lavfi -i sine=f=440:sample_rate=11025 -t 10 -c:v flv -b:v 88k -maxrate 97k -bufsize 97k -g 50 \
  -c:a nellymoser -ar 11025 -ac 1 -f flv -y /dev/null 2>&1 |
  sed -n 's/.*utime=\([0-9.]*\)s stime=\([0-9.]*\)s.*/\1 \2/p' | awk '{printf "%.1f", ($1 + $2) * 1000}')
report "encode FLV1+Nellymoser" 1 "$(ours_ms encode 10)" "$ff_encode" "$(peak_kb "$bin" encode 10)" "-"
