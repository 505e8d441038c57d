#!/usr/bin/env bash
# CPU the client uses while idle, against the smallest Qt Quick window on the same display:
# on Xvfb with Mesa's OpenGL (the default scene graph, no software backend), each program's
# user + system clock ticks from /proc/<pid>/stat over 10 s after a settling pause, on the link
# form and in an entered room (the demo room of tools/roomsim), and their ratios.
#
#   bench/idle_cpu.sh [build-dir]        (needs Xvfb: scripts/setup installs it)
#
# Binds 127.0.23.10 (roomsim's fixed ports) and display :23; run it in a private network
# namespace on a shared machine:  unshare --net bash -c 'ip link set lo up && bench/idle_cpu.sh'
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
client=$build/bin/vantrelzym
yardstick=$build/bin/idle_window
roomsim=$build/bin/roomsim
display=${VZ_BENCH_DISPLAY:-:23}
host=${VZ_BENCH_HOST:-127.0.23.10}
settle=${VZ_BENCH_SETTLE:-4}
span=${VZ_BENCH_SECONDS:-10}
for program in "$client" "$yardstick" "$roomsim"; do
  [[ -x "$program" ]] || { echo "idle_cpu: $program is not built" >&2; exit 2; }
done

run=$(mktemp -d -t vz-idle.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$run"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$run/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X${display#:} ]] && break; sleep 0.1; done

# A clean user: its own settings and runtime directory; the OpenGL scene graph on Mesa.
export HOME=$run/home TMPDIR=$run XDG_CONFIG_HOME=$run/home/config DISPLAY=$display
mkdir -p "$HOME"
unset XDG_RUNTIME_DIR QT_QUICK_BACKEND QSG_RENDER_LOOP WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

ticks() { # utime + stime of a process, fields 14 and 15 of its stat line
  local stat
  stat=$(<"/proc/$1/stat")
  stat=${stat##*) }
  awk '{ print $12 + $13 }' <<<"$stat"
}
measure() { # pid -> ticks over the span, after the settling pause
  local before after
  sleep "$settle"
  kill -0 "$1" 2>/dev/null || { echo "idle_cpu: process $1 ended" >&2; exit 1; }
  before=$(ticks "$1")
  sleep "$span"
  after=$(ticks "$1")
  echo $((after - before))
}
stop() {
  kill -TERM "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

"$yardstick" >"$run/window.log" 2>&1 &
window=$!
pids+=("$window")
window_ticks=$(measure "$window")
stop "$window"

"$roomsim" --host "$host" --journal "$run/journal.jsonl" >"$run/roomsim.out" 2>"$run/roomsim.log" &
pids+=($!)
for _ in $(seq 100); do grep -q '^Ready:' "$run/roomsim.out" 2>/dev/null && break; sleep 0.1; done
grep -q '^Ready:' "$run/roomsim.out" || { cat "$run/roomsim.log" >&2; exit 1; }
services=$(sed -n 's/^Join service: //p' "$run/roomsim.out" | head -n 1)
launch=$(sed -n 's/^Launch link: //p' "$run/roomsim.out" | head -n 1)

"$client" --services-url "$services" >"$run/client-form.log" 2>&1 &
form=$!
pids+=("$form")
form_ticks=$(measure "$form")
stop "$form"

"$client" --services-url "$services" "$launch" >"$run/client-room.log" 2>&1 &
room=$!
pids+=("$room")
for _ in $(seq 200); do grep -q enterEventRoom "$run/journal.jsonl" 2>/dev/null && break; sleep 0.1; done
grep -q enterEventRoom "$run/journal.jsonl" || { echo "idle_cpu: the client did not enter" >&2; exit 1; }
room_ticks=$(measure "$room")
stop "$room"

hz=$(getconf CLK_TCK)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b < 1) b = 1; printf "%.2f", a / b }'; }
echo "idle CPU over ${span} s on Xvfb $display with Mesa OpenGL (clock ticks, $hz a second):"
echo "  minimal Qt Quick window: $window_ticks"
echo "  client, link form:       $form_ticks (ratio $(ratio "$form_ticks" "$window_ticks"))"
echo "  client, in a room:       $room_ticks (ratio $(ratio "$room_ticks" "$window_ticks"))"
