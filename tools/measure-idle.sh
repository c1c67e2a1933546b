#!/usr/bin/env bash
# What the game costs at rest, beside a peer SDL game where one is
# installed (Enigma, /usr/games/enigma): each program runs alone in a
# fresh virtual X server (1280x1024, no window manager); once its window
# shows and it has settled, the script prints its CPU over a quiet span
# (percent of one core, all threads) and its peak RSS, at the main menu
# and then at a level at rest. A benchmark for people, not a test.
# Each program is measured QM_RUNS times (default 3), the game and the peer
# in turn; the last lines give the mean per state and the game's ratio to
# the peer.
#
#   bash tools/measure-idle.sh [--device 3] [BUILD_DIR]   (default build/normal)
#
# --device 3 measures instead the headless runner in a window on the real
# clock at the main menu, device kind 3 beside kind 2 (CPU, peak RSS).
#
# QM_IDLE_SECONDS (default 20) is the quiet span, QM_SETTLE_SECONDS
# (default 5) the wait before each measurement (together under the first
# level's Time, or the level is no longer at rest), QM_RESOLUTION ("800 X 600"
# or "1024 X 768") the game's display option, QM_PEER another peer binary
# (empty: none), QM_SHOT_DIR a folder for a picture of the screen after
# each measurement (needs ImageMagick's import), QM_SYSCALL_SECONDS (default
# 0: none) a span after each measurement over which strace counts the
# program's system calls per second.
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
device=""
if [ "${1:-}" = "--device" ]; then
  device="${2:-}"
  [ "$device" = 3 ] || { echo "usage: measure-idle.sh [--device 3] [BUILD_DIR]" >&2; exit 2; }
  shift 2
fi
build="$(cd "${1:-$here/build/normal}" && pwd)" || { echo "no build folder" >&2; exit 1; }
runs="${QM_RUNS:-3}"
syscall_span="${QM_SYSCALL_SECONDS:-0}"
span="${QM_IDLE_SECONDS:-20}"
settle="${QM_SETTLE_SECONDS:-5}"
level_time="$(grep -o 'Time="[0-9]*"' "$build/tree/Levels/level_1.xml" 2>/dev/null | grep -o '[0-9][0-9]*')"
((span + settle + syscall_span < ${level_time:-0})) || echo "note: the game's level runs out of time within ${span} s; its level figure is not at rest" >&2
resolution="${QM_RESOLUTION:-800 X 600}"
peer="${QM_PEER-/usr/games/enigma}"
for tool in Xvfb xdpyinfo xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (tools/setup.sh installs it)" >&2; exit 1; }
done
[ -x "$build/quellmark" ] || { echo "no $build/quellmark: build first" >&2; exit 1; }
if ((syscall_span > 0)); then
  command -v strace >/dev/null || { echo "strace is missing: QM_SYSCALL_SECONDS needs it" >&2; exit 1; }
fi

work="$(mktemp -d)"
program=""
source "$here/tools/virtual-display.bash"
cleanup() {
  [ -n "$program" ] && kill -KILL "$program" 2>/dev/null
  stop_display
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT


# Asks the program to end; after two seconds it is killed.
stop_program() {
  kill "$program" 2>/dev/null
  for _ in $(seq 20); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$program" 2>/dev/null
  wait "$program" 2>/dev/null
  program=""
}

# CPU time in nanoseconds of the process's threads, from the scheduler's
# own count: the tick-sampled user and system times are too coarse for a
# program that runs a few microseconds a hundred times a second.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ t += $1 } END { printf "%.0f", t }'; }
peak_mb() { awk '/^VmHWM:/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }

# The id of the program's first shown window, after waiting for it.
wait_window() {
  local id=""
  for _ in $(seq 300); do
    id="$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1)"
    [ -n "$id" ] && break
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  echo "$id"
}

# The screen as a picture in QM_SHOT_DIR, when it is set.
shot() {
  [ -n "${QM_SHOT_DIR:-}" ] && mkdir -p "$QM_SHOT_DIR" && import -window root "$QM_SHOT_DIR/$1.png" 2>/dev/null
  return 0
}

# System calls per second of the process and its threads over the
# syscall span; "-" without one.
syscalls() {
  ((syscall_span > 0)) || { echo -; return; }
  timeout -s INT "$syscall_span" strace -c -f -p "$1" -o "$work/strace" >/dev/null 2>&1
  awk -v s="$syscall_span" '$NF == "total" { printf "%.0f", $4 / s; found = 1 }
    END { if (!found) printf "-" }' "$work/strace" 2>/dev/null || echo -
}

# Prints "CPU% PEAK_MB SYSCALLS/S" for the quiet span after the settling time.
measure() {
  sleep "$settle"
  kill -0 "$1" 2>/dev/null || { echo "- - -"; return; }
  local before after cpu
  before="$(cpu_ns "$1")"
  sleep "$span"
  after="$(cpu_ns "$1")"
  cpu="$(awk -v a="$after" -v b="$before" -v s="$span" -v m="$(peak_mb "$1")" \
    'BEGIN { printf "%.2f %s", (a - b) * 100 / (1e9 * s), m }')"
  echo "$cpu $(syscalls "$1")"
}

row() { printf "%-14s %11s %11s %11s %11s %11s %11s\n" "$@"; }
# Every row measured, "PROGRAM MENU_CPU MENU_MB MENU_CALLS LEVEL_CPU ...",
# for the summary.
results="$work/results"
record() {
  row "$@"
  echo "$*" >>"$results"
}

# Brings the pointer to (x, y) in the window by relative steps, as the
# game's drawn cursor follows pointer motion (scaled), not positions.
point_at() {
  local window="$1" x="$2" y="$3" wx wy X Y
  eval "$(xdotool getwindowgeometry --shell "$window" | sed 's/^X=/wx=/; s/^Y=/wy=/' | grep '^w[xy]=')"
  for _ in $(seq 12); do
    eval "$(xdotool getmouselocation --shell | grep '^[XY]=')"
    local dx=$((wx + x - X)) dy=$((wy + y - Y))
    [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] && return 0
    xdotool mousemove_relative -- $(((dx + (dx > 0) - (dx < 0)) / 2)) $(((dy + (dy > 0) - (dy < 0)) / 2))
    sleep 0.3
  done
  return 1
}

# The game: a copy of the built tree (playing writes its options and
# cache); the level is reached by clicking NEW GAME in the main menu.
measure_game() {
  rm -rf "$work/tree" && cp -r "$build/tree" "$work/tree"
  rm -rf "$work/tree/Cache" && mkdir "$work/tree/Cache"
  sed -i "s|Name=\"Main\\\\Options\\\\Display\\\\Resolution\" Value=\"[^\"]*\"|Name=\"Main\\\\Options\\\\Display\\\\Resolution\" Value=\"$resolution\"|" \
    "$work/tree/Options/options.xml"
  local x=400 y=130
  [ "$resolution" = "1024 X 768" ] && x=512 y=217
  start_display "$work" || exit 1
  (cd "$work/tree" && exec "$build/quellmark") >"$work/game.log" 2>&1 &
  program=$!
  local window menu level
  window="$(wait_window "$program")"
  [ -n "$window" ] || { echo "quellmark showed no window: $(cat "$work/game.log")" >&2; stop_program; stop_display; return; }
  menu="$(measure "$program")"
  shot game-menu
  # The window shown first may have gone since (an intro window).
  window="$(wait_window "$program")"
  point_at "$window" "$x" "$y" || echo "quellmark: the pointer did not reach NEW GAME" >&2
  xdotool click 1
  level="$(measure "$program")"
  shot game-level
  record quellmark $menu $level
  stop_program
  stop_display
}

# The peer: its main menu, then its first level (Start Game, then the
# first level of the chooser).
measure_peer() {
  rm -rf "$work/home" && mkdir -p "$work/home"
  start_display "$work" || exit 1
  HOME="$work/home" "$peer" -w --nograb >"$work/peer.log" 2>&1 &
  program=$!
  local window menu="- - -" level="- - -"
  window="$(wait_window "$program")"
  if [ -n "$window" ]; then
    menu="$(measure "$program")"
    shot peer-menu
    xdotool mousemove --window "$window" 320 188 click 1
    sleep 2
    xdotool mousemove --window "$window" 90 90 click 1
    level="$(measure "$program")"
    shot peer-level
  else
    echo "the peer showed no window: $(tail -3 "$work/peer.log")" >&2
  fi
  record peer $menu $level
  stop_program
  stop_display
}

# The headless runner in a window on the real clock, left at the main
# menu, with the given device kind.
measure_runner() {
  rm -rf "$work/tree" && cp -r "$build/tree" "$work/tree"
  start_display "$work" || exit 1
  (cd "$work/tree" && exec "$build/quellmark-run" --root "$work/tree" --device "$1" --window --real-time \
    --frames 1000000) >"$work/runner.log" 2>&1 &
  program=$!
  local window menu
  window="$(wait_window "$program")"
  [ -n "$window" ] || { echo "quellmark-run showed no window: $(cat "$work/runner.log")" >&2; stop_program; stop_display; return; }
  menu="$(measure "$program")"
  shot "runner-device-$1"
  record "device-$1" $menu - - -
  stop_program
  stop_display
}

# Means per program and state, and the ratios asked about.
summary() {
  awk -v device="$device" '
    function add(name, col, v) { if (v != "-") { sum[name, col] += v; n[name, col]++ } }
    function mean(name, col) { return n[name, col] ? sum[name, col] / n[name, col] : "" }
    function show(v, format) { return v == "" ? "-" : sprintf(format, v) }
    { for (c = 2; c <= 7; c++) add($1, c, $c) }
    END {
      print ""
      printf "%-14s %11s %11s %11s %11s %11s %11s\n", "mean", "menu CPU %", "menu RSS MB", "menu calls/s",
        "level CPU %", "level RSS MB", "level calls/s"
      count = split(device == "" ? "quellmark peer" : "device-3 device-2", names, " ")
      for (i = 1; i <= count; i++) {
        line = sprintf("%-14s", names[i])
        for (c = 2; c <= 7; c++) line = line sprintf(" %11s", show(mean(names[i], c), c == 2 || c == 5 ? "%.2f" : "%.1f"))
        print line
      }
      print ""
      if (device == "") {
        for (c = 2; c <= 5; c += 3) {
          state = c == 2 ? "main menu" : "level at rest"
          g = mean("quellmark", c); p = mean("peer", c)
          if (g == "" || p == "" || p == 0)
            printf "%-14s no ratio (a figure is missing)\n", state
          else
            printf "%-14s quellmark / peer CPU = %.2f (goal: at most 0.50)\n", state, g / p
        }
      } else {
        a = mean("device-3", 2); b = mean("device-2", 2)
        if (a == "" || b == "")
          print "kind 3 against kind 2: a figure is missing"
        else
          printf "main menu      kind 3 - kind 2 CPU = %+.2f points (goal: at most 1)\n", a - b
      }
    }' "$results"
}

echo "idle cost over $span s after $settle s settling, $runs runs; game at $resolution"
echo "load average before: $(cut -d" " -f1-3 /proc/loadavg)"
row program "menu CPU %" "menu RSS MB" "menu calls/s" "level CPU %" "level RSS MB" "level calls/s"
for run in $(seq "$runs"); do
  if [ -n "$device" ]; then
    measure_runner 3
    measure_runner 2
    continue
  fi
  measure_game
  if [ -n "$peer" ] && [ -x "$peer" ]; then
    measure_peer
  fi
done
echo "load average after: $(cut -d" " -f1-3 /proc/loadavg)"
summary
