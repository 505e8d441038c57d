#!/usr/bin/env bash
# Our AMF codec against the npm codecs (amf0-ts, amf3-ts) on the same corpus;
# prints throughput ratios for AMF 0 and AMF 3 encode and decode.
#   bench/amf_vs_npm.sh [build dir, default build] [seconds per case, default 0.5]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
bin="$build/bin/amf_bench"
if [[ ! -x "$bin" ]]; then
  cmake --build "$build" --target amf_bench >/dev/null
fi
if [[ ! -d "$here/tools/npm/node_modules/amf3-ts" ]]; then
  (cd "$here/tools/npm" && npm ci --no-audit --no-fund --loglevel=error)
fi
exec node "$here/bench/amf_vs_npm.js" "$bin" "${2:-0.5}"
