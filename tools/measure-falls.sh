#!/usr/bin/env bash
# The wall time between frames of the real program in a window while many
# pieces fall: the packed 25 by 25 level (tests/bench/levels/packed_25.txt,
# its upper half packed over an empty lower half) started from NEW GAME
# under a virtual X server, the pointer resting over the board. Prints
# median, p95 and max of the frame pairs (the wall time of two frames in a
# row: the loop paces every other frame) over the 4 s after the load, and
# the load average before and after. Needs a runner with --frame-log.
#   tools/measure-falls.sh [BUILD]      (BUILD: build/normal by default)
# QM_RUNS rounds (3), each in a server of its own.
set -euo pipefail
TOOLS="$(cd "$(dirname "$0")" && pwd)"
BUILD="$(realpath "${1:-$TOOLS/../build/normal}")"
LEVEL="$TOOLS/../tests/bench/levels/packed_25.txt"
RUNS="${QM_RUNS:-3}"
for tool in Xvfb xdpyinfo xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done
source "$TOOLS/virtual-display.bash"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/qm_falls.XXXXXX")"
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  stop_display
  wait 2>/dev/null || true
  [ -n "${QM_KEEP:-}" ] && echo "kept $WORK" >&2 || rm -rf "$WORK"
}
trap cleanup EXIT

mkdir -p "$WORK/src" "$WORK/out"
cp "$LEVEL" "$WORK/src/level_1.txt"
"$BUILD/tools/mklevel/mklevel" "$WORK/src" "$WORK/out" >/dev/null

# The last frame of the level load: the last tick (kind 13) of the control
# that ticks most after NEW GAME, the loading bar (a tick a square).
load_end() {
  awk '/ screen NEW GAME$/ { on = 1; next } on && $3 == 13 { n[$2]++; last[$2] = $1 }
       END { m = 0; for (k in n) if (n[k] > m) { m = n[k]; f = last[k] } print f + 0 }' "$1"
}
# Wall milliseconds in the frame log after frame $2.
after_ms() { awk -v a="$2" '$1 > a { s += $3 } END { print int(s) }' "$1"; }

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for run in $(seq "$RUNS"); do
  dir="$WORK/run$run"
  mkdir -p "$dir"
  rm -rf "$dir/tree" && cp -r "$BUILD/tree" "$dir/tree"
  rm -rf "$dir/tree/Cache" && mkdir "$dir/tree/Cache"
  cp "$WORK/out/level_1.xml" "$dir/tree/Levels/level_1.xml"
  start_display "$dir" >/dev/null
  SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$BUILD/quellmark-run" --root "$dir/tree" --window --real-time \
    --frames 1000000 --trace "$dir/trace" --frame-log "$dir/frames" >"$dir/out" 2>"$dir/err" &
  game=$!
  wait_until 60 grep -qs " screen MAIN$" "$dir/trace" || { echo "run $run: no main menu" >&2; exit 1; }
  window=$(xdotool search --sync --onlyvisible --name "Quellmark" | sed -n 1p)
  eval "$(xdotool getwindowgeometry --shell "$window")"
  sleep 1
  xdotool mousemove $((X + 400)) $((Y + 130)) click 1
  wait_until 120 grep -qs " screen NEW GAME$" "$dir/trace" || { echo "run $run: no game screen" >&2; exit 1; }
  # The load is over once its ticks have stopped for 2 s; the falls then
  # take about 3 s: 6 s after the load, the run ends.
  end=0
  while :; do
    sleep 2
    now=$(load_end "$dir/trace")
    [ "$now" -gt 0 ] && [ "$now" -eq "$end" ] && [ "$(after_ms "$dir/frames" "$end")" -ge 6000 ] && break
    end=$now
  done
  kill "$game"
  wait "$game" 2>/dev/null || true
  game=""
  stop_display
  # A pair: two frames in a row (the loop paces every other frame), over
  # the 4 s after the load.
  awk -v a="$end" '$1 > a && t < 4000 { t += $3; if (seen) print prev + $3; prev = $3; seen = 1 }' "$dir/frames" |
    sort -n >"$dir/pairs"
  count=$(wc -l <"$dir/pairs")
  pick() { sed -n "$(( ($1 * count + 99) / 100 ))p" "$dir/pairs"; }
  echo "run $run: $count frame pairs in the 4 s after the load (frame $end): median $(pick 50) ms, p95 $(pick 95) ms, max $(tail -1 "$dir/pairs") ms"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
