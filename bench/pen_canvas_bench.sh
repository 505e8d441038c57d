#!/usr/bin/env bash
# Pen moves on the stroke editor's canvas over 0, 10,000 and 20,000 cached strokes, at tablet
# size, on an Xvfb display of its own: once with Qt Quick's software renderer and once with
# OpenGL on Mesa's llvmpipe. Xvfb is started here and stopped by its process id.
#   bench/pen_canvas_bench.sh [build dir, default build] [moves per case, default 240]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
moves=${2:-240}
bin="$build/bin/pen_canvas_bench"
if [[ ! -x "$bin" ]]; then
  cmake --build "$build" --target pen_canvas_bench >/dev/null
fi
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  [[ -e /tmp/.X11-unix/X${display#:} ]] && break
  sleep 0.1
done
export DISPLAY=$display QT_QPA_PLATFORM=xcb QSG_RENDER_LOOP=basic QT_QPA_PLATFORMTHEME=
echo "== software renderer"
QT_QUICK_BACKEND=software "$bin" "$moves"
echo "== OpenGL on llvmpipe"
LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe QT_QUICK_BACKEND= "$bin" "$moves"
