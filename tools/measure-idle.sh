#!/usr/bin/env bash
# What the game costs at rest, beside a peer SDL game where one is
# installed (Enigma, /usr/games/enigma): each program runs alone in a
# fresh virtual X server (1280x1024, no window manager); once its window
# shows and it has settled, the script prints its CPU over a quiet span
# (percent of one core, all threads) and its peak RSS, at the main menu
# and then at a level at rest. A benchmark for people, not a test.
#
#   bash tools/measure-idle.sh [BUILD_DIR]      (default build/normal)
#
# QM_IDLE_SECONDS (default 20) is the quiet span, QM_SETTLE_SECONDS
# (default 5) the wait before each measurement (together under the first
# level's Time, or the level is no longer at rest), QM_RESOLUTION ("800 X 600"
# or "1024 X 768") the game's display option, QM_PEER another peer binary
# (empty: none), QM_SHOT_DIR a folder for a picture of the screen after
# each measurement (needs ImageMagick's import).
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build/normal}" && pwd)" || { echo "no build folder" >&2; exit 1; }
span="${QM_IDLE_SECONDS:-20}"
settle="${QM_SETTLE_SECONDS:-5}"
level_time="$(grep -o 'Time="[0-9]*"' "$build/tree/Levels/level_1.xml" 2>/dev/null | grep -o '[0-9][0-9]*')"
((span + settle < ${level_time:-0})) || echo "note: the game's level runs out of time within ${span} s; its level figure is not at rest" >&2
resolution="${QM_RESOLUTION:-800 X 600}"
peer="${QM_PEER-/usr/games/enigma}"
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (tools/setup.sh installs it)" >&2; exit 1; }
done
[ -x "$build/quellmark" ] || { echo "no $build/quellmark: build first" >&2; exit 1; }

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

hz="$(getconf CLK_TCK)"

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

# CPU ticks (user + system, all threads) of the process.
ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }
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

# Prints "CPU% PEAK_MB" for the quiet span after the settling time.
measure() {
  sleep "$settle"
  kill -0 "$1" 2>/dev/null || { echo "- -"; return; }
  local before after
  before="$(ticks "$1")"
  sleep "$span"
  after="$(ticks "$1")"
  awk -v a="$after" -v b="$before" -v hz="$hz" -v s="$span" -v m="$(peak_mb "$1")" \
    'BEGIN { printf "%.1f %s\n", (a - b) * 100 / (hz * s), m }'
}

row() { printf "%-14s %12s %12s %12s %12s\n" "$@"; }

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
  cp -r "$build/tree" "$work/tree"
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
  row quellmark $menu $level
  stop_program
  stop_display
}

# The peer: its main menu, then its first level (Start Game, then the
# first level of the chooser).
measure_peer() {
  mkdir -p "$work/home"
  start_display "$work" || exit 1
  HOME="$work/home" "$peer" -w --nograb >"$work/peer.log" 2>&1 &
  program=$!
  local window menu="- -" level="- -"
  window="$(wait_window "$program")"
  if [ -n "$window" ]; then
    menu="$(measure "$program")"
    shot peer-menu
    xdotool mousemove --window "$window" 320 188 click 1
    sleep 2
    xdotool mousemove --window "$window" 90 90 click 1
    level="$(measure "$program")"
    shot peer-level
  fi
  row "$(basename "$peer")" $menu $level
  stop_program
  stop_display
}

echo "idle cost over $span s after $settle s settling; game at $resolution"
row program "menu CPU %" "menu RSS MB" "level CPU %" "level RSS MB"
measure_game
if [ -n "$peer" ] && [ -x "$peer" ]; then
  measure_peer
fi
