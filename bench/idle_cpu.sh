#!/usr/bin/env bash
# CPU of a still screen in the window: the game played from its start on a virtual display (Xvfb)
# with Mesa's software rasteriser (llvmpipe), the consent prompt answered beforehand so that the
# intro goes on to the main menu. Once the menu is up and has settled, the process's CPU time over
# SECONDS (default 30) is reported as a share of one core, with whether it meets the goal (<= 15 %).
#   bench/idle_cpu.sh [BUILD_DIR] [SECONDS]     (default build/release, 30)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
seconds=${2:-30}
trainsim=$build/src/app/trainsim
[ -x "$trainsim" ] || { echo "idle_cpu: $trainsim is not built" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "idle_cpu: xvfb-run is missing (apt-get install xvfb xauth)" >&2; exit 2; }
data=$(mktemp -d)
game=
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null && wait "$game" 2>/dev/null
  rm -rf "$data"
}
trap cleanup EXIT

printf 'pref set GDPR_CONSENT int 0\n' >"$data/consent.script"
"$trainsim" headless --data-dir "$data" --script "$data/consent.script" >/dev/null 2>&1 || { echo "idle_cpu: cannot store the consent answer" >&2; exit 1; }

LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe xvfb-run -a -s "-screen 0 1280x720x24" \
  "$trainsim" play --data-dir "$data" --size 1280x720 >"$data/log" 2>&1 &
runner=$!

# The game itself, not xvfb-run's shell nor the X server.
for _ in $(seq 100); do
  game=$(pgrep -P "$runner" -f "$trainsim play" || true)
  [ -z "$game" ] && game=$(pgrep -f "^$trainsim play --data-dir $data" || true)
  [ -n "$game" ] && break
  sleep 0.1
done
[ -n "$game" ] || { echo "idle_cpu: the game did not start" >&2; cat "$data/log" >&2; exit 1; }

for _ in $(seq 600); do
  grep -q "loaded scene 'MainMenu'" "$data/log" && break
  kill -0 "$game" 2>/dev/null || { echo "idle_cpu: the game ended early" >&2; cat "$data/log" >&2; exit 1; }
  sleep 0.1
done
grep -q "loaded scene 'MainMenu'" "$data/log" || { echo "idle_cpu: the menu did not come up" >&2; exit 1; }
sleep 3   # the menu's first frames, its banner and the idle rate's half second without input

ticks() { awk '{ print $14 + $15 }' "/proc/$game/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep "$seconds"
after=$(ticks)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" 'BEGIN {
  share = 100 * t / hz / s
  printf "menu idle      cpu %.1f %% of one core over %d s  goal <= 15 %%: %s\n", share, s, (share <= 15) ? "met" : "missed"
}'
