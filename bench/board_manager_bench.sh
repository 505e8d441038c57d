#!/usr/bin/env bash
# The board manager from the whiteboard status to the first frame with the strokes, and the
# frames after it, at tablet size (2048 x 1536), on an Xvfb display of its own: once with Qt
# Quick's software renderer and once with OpenGL on Mesa's llvmpipe. Xvfb is started here and
# stopped by its process id; the pages are served on 127.0.43.1 (a free port) by the program.
#   bench/board_manager_bench.sh [build dir, default build] [stroke counts, default 1000,10000,20000]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
counts=${2:-1000,10000,20000}
host=${VZ_BENCH_HOST:-127.0.43.1}
bin="$build/bin/board_manager_bench"
if [[ ! -x "$bin" ]]; then
  cmake --build "$build" --target board_manager_bench >/dev/null
fi
run=$(mktemp -d -t vz-boards.XXXXXX)
# A free display number, which Xvfb writes once it listens.
Xvfb -displayfd 3 -screen 0 2048x1536x24 -nolisten tcp 3>"$run/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; rm -rf "$run"' EXIT
for _ in $(seq 100); do
  [[ -s "$run/display" ]] && break
  sleep 0.1
done
[[ -s "$run/display" ]] || { echo "board_manager_bench: Xvfb did not start" >&2; exit 1; }
display=:$(head -n 1 "$run/display")
export DISPLAY=$display QT_QPA_PLATFORM=xcb QSG_RENDER_LOOP=basic QT_QPA_PLATFORMTHEME=
export HOME=$run XDG_CONFIG_HOME=$run/config
unset XDG_RUNTIME_DIR WAYLAND_DISPLAY
echo "== software renderer"
QT_QUICK_BACKEND=software "$bin" --host "$host" --n "$counts"
echo "== OpenGL on llvmpipe"
LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe QT_QUICK_BACKEND= "$bin" --host "$host" --n "$counts"
