#!/usr/bin/env bash
# Frame time in the window: the busiest level (layout 14) in the inner view at 1280x720 on a
# virtual display (Xvfb) with Mesa's software rasteriser (llvmpipe), from --frame-stats. Reports the
# median frame with the process on two cores (taskset -c 0,1; goal <= 16.7 ms) and unrestricted
# (goal <= 8 ms), and whether each goal is met.
#   bench/window_frames.sh [BUILD_DIR]     (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
trainsim=$build/src/app/trainsim
[ -x "$trainsim" ] || { echo "window_frames: $trainsim is not built" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "window_frames: xvfb-run is missing (apt-get install xvfb xauth)" >&2; exit 2; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Runs the script once; the words before the program (taskset) come as arguments.
measure() {
  local name=$1
  shift
  LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe xvfb-run -a -s "-screen 0 1280x720x24" \
    "$@" "$trainsim" play --script bench/window_frames.script --data-dir none --size 1280x720 --fps-cap 0 \
    --frame-stats "$out/$name.json" >"$out/$name.log" 2>&1 || { cat "$out/$name.log" >&2; exit 1; }
}

# One value of the stats file, which writes one key a line.
value() { sed -n "s/^ *\"$2\": *\([^,]*\),\{0,1\}$/\1/p" "$out/$1.json"; }

report() {
  local name=$1 goal=$2 median
  median=$(value "$name" median_ms)
  printf '%-14s frames %s  median %.2f ms  p99 %.2f ms  max %.2f ms  goal <= %s ms: %s\n' "$name" \
    "$(value "$name" frames)" "$median" "$(value "$name" p99_ms)" "$(value "$name" max_ms)" "$goal" \
    "$(awk -v m="$median" -v g="$goal" 'BEGIN { print (m <= g) ? "met" : "missed" }')"
}

measure two_cores taskset -c 0,1
measure unrestricted
report two_cores 16.7
report unrestricted 8
