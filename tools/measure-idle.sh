#!/usr/bin/env bash
# What the game costs at rest, beside a peer SDL game where one is
# installed (Enigma, /usr/games/enigma): the two run at the same time,
# each in a fresh virtual X server of its own (1280x1024, no window
# manager), so both meet the same machine; once their windows show and
# they have settled, the script prints each one's CPU over the same quiet
# span (percent of one core, all threads) and its peak RSS, at the main
# menu (with the pointer over the game's window, then outside every
# window), at level 1 at rest and at a full 25 by 25 level at rest (written
# by mklevel as level 1 of a second copy of the tree, and loaded by a
# second start of the game; the peer stays at its level). A benchmark for
# people, not a test. Beside them, at the same time, the floor: pace-floor,
# a window on a server of its own paced as the game's main loop paces,
# with nothing else to do, so no program on that loop can cost less; and,
# for scale, a process that only sleeps 10 ms at a time ("sleeper", when
# python3 is there). Everything is measured QM_RUNS times (default 3); the
# last lines give the mean per state, the game's ratio to the floor and its
# ratio to the peer.
#
#   bash tools/measure-idle.sh [--device 3] [BUILD_DIR]   (default build/normal)
#
# --device 3 measures instead the headless runner in a window on the real
# clock at the main menu and at level 1 at rest, device kind 3 beside kind
# 2, both at once (CPU, peak RSS). Beside the game at the main menu runs a
# second game with the music switched off in its options ("music-off").
#
# QM_IDLE_SECONDS (default 20) is the quiet span, QM_SETTLE_SECONDS
# (default 5) the wait before each measurement (together under the first
# level's Time, or the level is no longer at rest), QM_RESOLUTION ("800 X 600"
# or "1024 X 768") the game's display option, QM_BIG_LOAD_SECONDS (default
# 25) the wait for the 25 by 25 level to load before its settling time,
# QM_AUDIO_DRIVER (default "dummy": SDL's silent driver, which paces and
# mixes as a sound card would; empty: SDL's own choice) the audio driver of
# the game and the peer, QM_PEER another peer binary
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
big_load="${QM_BIG_LOAD_SECONDS:-25}"
audio_driver="${QM_AUDIO_DRIVER-dummy}"
[ -n "$audio_driver" ] && export SDL_AUDIODRIVER="$audio_driver"
floor_program="$build/tools/pace-floor/pace-floor"
mklevel="$build/tools/mklevel/mklevel"
peer="${QM_PEER-/usr/games/enigma}"
for tool in Xvfb xdpyinfo xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (tools/setup.sh installs it)" >&2; exit 1; }
done
for program in "$build/quellmark" "$floor_program" "$mklevel"; do
  [ -x "$program" ] || { echo "no $program: build first" >&2; exit 1; }
done
if ((syscall_span > 0)); then
  command -v strace >/dev/null || { echo "strace is missing: QM_SYSCALL_SECONDS needs it" >&2; exit 1; }
fi

work="$(mktemp -d)"
source "$here/tools/virtual-display.bash"
programs=()
servers=()
cleanup() {
  [ "${#programs[@]}" -gt 0 ] && kill -KILL "${programs[@]}" 2>/dev/null
  stop_all
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A server of its own for the next program; its DISPLAY stays exported.
new_display() {
  mkdir -p "$work/$1"
  start_display "$work/$1" || exit 1
  servers+=("${display_pids[@]}")
  display_pids=()
}

# Asks every program to end (after two seconds they are killed), then
# ends their servers.
stop_all() {
  [ "${#programs[@]}" -gt 0 ] && kill "${programs[@]}" 2>/dev/null
  for _ in $(seq 20); do
    local alive=0 p
    for p in "${programs[@]}"; do kill -0 "$p" 2>/dev/null && alive=1; done
    ((alive)) || break
    sleep 0.1
  done
  [ "${#programs[@]}" -gt 0 ] && kill -KILL "${programs[@]}" 2>/dev/null
  [ "${#programs[@]}" -gt 0 ] && wait "${programs[@]}" 2>/dev/null
  programs=()
  [ "${#servers[@]}" -gt 0 ] && kill "${servers[@]}" 2>/dev/null && wait "${servers[@]}" 2>/dev/null
  servers=()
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
    id="$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | sed -n 1p)"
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

# Prints "CPU% PEAK_MB" of each process given, a line each, over one
# quiet span after the settling time; "- -" for one that has ended.
measure_all() {
  sleep "$settle"
  local p i=0 before=()
  for p in "$@"; do before+=("$(cpu_ns "$p")"); done
  sleep "$span"
  for p in "$@"; do
    if kill -0 "$p" 2>/dev/null; then
      awk -v a="$(cpu_ns "$p")" -v b="${before[$i]}" -v s="$span" -v m="$(peak_mb "$p")" \
        'BEGIN { printf "%.2f %s\n", (a - b) * 100 / (1e9 * s), m }'
    else
      echo "- -"
    fi
    i=$((i + 1))
  done
}

# "CPU% PEAK_MB SYSCALLS/S" of each process given, in the variables named
# after them (name=pid pairs), over the same span.
measure_into() {
  local names=() pids=() pair line
  for pair in "$@"; do
    names+=("${pair%%=*}")
    pids+=("${pair#*=}")
  done
  local i=0
  while read -r line; do
    printf -v "${names[$i]}" '%s' "$line"
    i=$((i + 1))
  done < <(measure_all "${pids[@]}")
  for i in "${!pids[@]}"; do
    if [ "${!names[$i]}" = "- -" ]; then
      printf -v "${names[$i]}" '%s' "- - -"
    else
      printf -v "${names[$i]}" '%s %s' "${!names[$i]}" "$(syscalls "${pids[$i]}")"
    fi
  done
}

row() { printf "%-10s %9s %9s %9s %9s %9s %9s %9s %9s %9s\n" "$@"; }
# Every row measured, "PROGRAM MENU_CPU MENU_MB MENU_CALLS LEVEL_CPU ...
# BIG_CPU BIG_MB BIG_CALLS", for the summary.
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

# Runs a program in FOLDER in a server of its own and waits for its
# window: launch LOG FOLDER PROGRAM [ARG...]; sets launched (its process
# id), launched_display and launched_window (empty when none showed).
launch() {
  local log="$1" folder="$2"
  shift 2
  new_display "$(basename "$log" .log)"
  launched_display="$DISPLAY"
  (cd "$folder" && exec "$@") >"$log" 2>&1 &
  launched=$!
  programs+=("$launched")
  launched_window="$(wait_window "$launched")"
}

# The 25 by 25 level: a border of blocks, level 1's diamond and collector
# in a corner, and rows of spheres and stones on rows of blocks, every
# piece at rest; its moves complete it, so mklevel writes it.
big_level() {
  mkdir -p "$work/big/src" "$work/big/out"
  awk 'BEGIN {
    n = 25; print "time 999"; print "grid"
    split("o1 s2 o3 s1 o6 s3 o2 s2", kinds, " ")
    for (y = 0; y < n; y++) {
      line = ""
      for (x = 0; x < n; x++) {
        c = "#0"
        if (x == 0 || y == 0 || x == n - 1 || y == n - 1) c = "#0"
        else if (y == 1 && x == 1) c = "d1"
        else if ((y == 1 && (x == 2 || x == 3)) || (y == 2 && x == 2)) c = ".."
        else if (y == 3 && x == 2) c = "U1"
        else if (y <= 3 && x <= 4) c = "#0"
        else if (y % 2 == 1) c = kinds[(x + y) % 8 + 1]
        else c = "#" ((x + y) % 10)
        line = line c
      }
      print line
    }
    print "moves"; print "1,1 R"
  }' >"$work/big/src/level_1.txt"
  "$mklevel" "$work/big/src" "$work/big/out" >/dev/null || { echo "mklevel could not write the 25 by 25 level" >&2; exit 1; }
}

# The game in a server of its own, on a copy of the built tree (playing
# writes its options and cache), with the 25 by 25 level as level 1 when
# asked (start_game big); sets game, game_display, game_window.
start_game() {
  rm -rf "$work/tree" && cp -r "$build/tree" "$work/tree"
  [ "${1:-}" = big ] && cp "$work/big/out/level_1.xml" "$work/tree/Levels/level_1.xml"
  rm -rf "$work/tree/Cache" && mkdir "$work/tree/Cache"
  sed -i "s|Name=\"Main\\\\Options\\\\Display\\\\Resolution\" Value=\"[^\"]*\"|Name=\"Main\\\\Options\\\\Display\\\\Resolution\" Value=\"$resolution\"|" \
    "$work/tree/Options/options.xml"
  launch "$work/game.log" "$work/tree" "$build/quellmark"
  game=$launched game_display=$launched_display game_window=$launched_window
  [ -n "$game_window" ] || echo "quellmark showed no window: $(cat "$work/game.log")" >&2
}

# From the game's main menu to its first level: a click on NEW GAME.
game_to_level() {
  export DISPLAY="$game_display"
  local x=400 y=130
  [ "$resolution" = "1024 X 768" ] && x=512 y=217
  # The window shown first may have gone since (an intro window).
  game_window="$(wait_window "$game")"
  point_at "$game_window" "$x" "$y" || echo "quellmark: the pointer did not reach NEW GAME" >&2
  xdotool click 1
}

# The peer in a server of its own; sets peer_pid, peer_display,
# peer_window.
start_peer() {
  rm -rf "$work/home" && mkdir -p "$work/home"
  HOME="$work/home" launch "$work/peer.log" "$work/home" "$peer" -w --nograb
  peer_pid=$launched peer_display=$launched_display peer_window=$launched_window
  [ -n "$peer_window" ] || echo "the peer showed no window: $(tail -3 "$work/peer.log")" >&2
}

# From the peer's main menu to its first level: Start Game, then the
# first level of the chooser.
peer_to_level() {
  export DISPLAY="$peer_display"
  xdotool mousemove --window "$peer_window" 320 188 click 1
  sleep 2
  xdotool mousemove --window "$peer_window" 90 90 click 1
}

# Pictures of both screens, when QM_SHOT_DIR is set.
shots() {
  [ -n "$game_window" ] && DISPLAY="$game_display" shot "game-$1"
  [ -n "$peer_window" ] && DISPLAY="$peer_display" shot "peer-$1"
  return 0
}

# The floor in a server of its own; sets floor_pid.
start_floor() {
  local size="800 600"
  [ "$resolution" = "1024 X 768" ] && size="1024 768"
  launch "$work/floor.log" "$work" "$floor_program" $size
  floor_pid=$launched floor_display=$launched_display
  [ -n "$launched_window" ] || { echo "pace-floor showed no window: $(cat "$work/floor.log")" >&2; floor_pid=""; }
}

# A second game at the main menu with the music switched off in its
# options, on a server and tree of its own; sets quiet_game (empty when no
# window showed).
start_music_off() {
  rm -rf "$work/tree-quiet" && cp -r "$build/tree" "$work/tree-quiet"
  rm -rf "$work/tree-quiet/Cache" && mkdir "$work/tree-quiet/Cache"
  sed -i "s|Name=\"Main\\\\Options\\\\Audio\\\\Music\" Value=\"[^\"]*\"|Name=\"Main\\\\Options\\\\Audio\\\\Music\" Value=\"false\"|" \
    "$work/tree-quiet/Options/options.xml"
  launch "$work/quiet.log" "$work/tree-quiet" "$build/quellmark"
  quiet_game=$launched
  [ -n "$launched_window" ] || { echo "quellmark (music off) showed no window: $(cat "$work/quiet.log")" >&2; quiet_game=""; }
}

# Ends the game with the music off after its menu figures.
stop_music_off() {
  [ -n "$quiet_game" ] || return 0
  kill "$quiet_game" 2>/dev/null
  wait "$quiet_game" 2>/dev/null
}

# The main menu with the pointer outside every window: the pointer of each
# program's server goes to the screen's bottom right corner, away from the
# windows (the game's is centred, the others stand at the top left), and
# everything running is measured over one span as at the menu; then the
# pointers come back to the middle of the screen, where they started.
# Records the rows "quellmark-out", "peer-out", "floor-out" and
# "sleeper-out" (menu columns only) for summary_outside. Called by
# measure_pair after the menu, with its pairs' variables set.
measure_menu_outside() {
  local shown=() pairs=() d
  [ -n "$game_window" ] && shown+=("$game_display") && pairs+=("game_out=$game")
  [ -n "$peer_window" ] && shown+=("$peer_display") && pairs+=("peer_out=$peer_pid")
  [ -n "$floor_pid" ] && shown+=("$floor_display") && pairs+=("floor_out=$floor_pid")
  [ -n "$sleeper" ] && pairs+=("sleeper_out=$sleeper")
  local game_out="- - -" peer_out="- - -" floor_out="- - -" sleeper_out="- - -"
  for d in "${shown[@]}"; do DISPLAY="$d" xdotool mousemove 1275 1019; done
  [ "${#pairs[@]}" -gt 0 ] && measure_into "${pairs[@]}"
  shots menu-outside
  for d in "${shown[@]}"; do DISPLAY="$d" xdotool mousemove 640 512; done
  record quellmark-out $game_out - - - - - -
  [ -n "$peer_pid" ] && record peer-out $peer_out - - - - - -
  [ -n "$floor_pid" ] && record floor-out $floor_out - - - - - -
  [ -n "$sleeper" ] && record sleeper-out $sleeper_out - - - - - -
}

# The means of the rows of measure_menu_outside beside those of the menu
# with the pointer inside, and the ratios asked about.
summary_outside() {
  awk '
    function add(name, v) { if (v != "-") { sum[name] += v; n[name]++ } }
    function mean(name) { return n[name] ? sum[name] / n[name] : "" }
    function ratio(a, b, goal) {
      x = mean(a); y = mean(b)
      if (x == "" || y == "" || y == 0)
        printf "%-22s %s / %s: no ratio (a figure is missing)\n", "menu, pointer outside", a, b
      else
        printf "%-22s %s / %s CPU = %.2f%s\n", "menu, pointer outside", a, b, x / y, goal == "" ? "" : " (goal: at most " goal ")"
    }
    { add($1, $2) }
    END {
      if (!n["quellmark-out"])
        exit
      print ""
      printf "%-14s %16s %17s\n", "mean", "menu CPU% inside", "menu CPU% outside"
      count = split("quellmark floor peer sleeper", names, " ")
      for (i = 1; i <= count; i++)
        if (n[names[i]] || n[names[i] "-out"])
          printf "%-14s %16s %17s\n", names[i], n[names[i]] ? sprintf("%.2f", mean(names[i])) : "-",
            n[names[i] "-out"] ? sprintf("%.2f", mean(names[i] "-out")) : "-"
      print ""
      ratio("quellmark-out", "quellmark", "1.1")
      ratio("quellmark-out", "floor-out", "")
      ratio("quellmark-out", "peer-out", "")
    }' "$results"
}

# The game, the floor and, when there is one, the peer, at the main menu,
# at level 1 at rest and at the 25 by 25 level at rest (the floor idles
# and the peer stays at its level), all figures of a state over one span.
measure_pair() {
  game="" peer_pid="" game_window="" peer_window="" floor_pid=""
  start_game
  if [ -n "$peer" ] && [ -x "$peer" ]; then
    start_peer
  fi
  start_floor
  local quiet_game="" music_off_menu="- - -"
  start_music_off
  local sleeper="" sleeper_menu="- - -" sleeper_level="- - -"
  if command -v python3 >/dev/null; then
    python3 -c 'import time
while True: time.sleep(0.01)' &
    sleeper=$!
    programs+=("$sleeper")
  fi
  local pairs=() state
  for state in menu level big; do
    local "game_$state=- - -" "peer_$state=- - -" "floor_$state=- - -" "sleeper_$state=- - -"
  done
  [ -n "$game_window" ] && pairs+=("game_menu=$game")
  [ -n "$peer_window" ] && pairs+=("peer_menu=$peer_pid")
  [ -n "$floor_pid" ] && pairs+=("floor_menu=$floor_pid")
  [ -n "$sleeper" ] && pairs+=("sleeper_menu=$sleeper")
  [ -n "$quiet_game" ] && pairs+=("music_off_menu=$quiet_game")
  [ "${#pairs[@]}" -gt 0 ] && measure_into "${pairs[@]}"
  stop_music_off
  shots menu
  measure_menu_outside
  pairs=()
  [ -n "$game_window" ] && game_to_level && pairs+=("game_level=$game")
  [ -n "$peer_window" ] && peer_to_level && pairs+=("peer_level=$peer_pid")
  [ -n "$floor_pid" ] && pairs+=("floor_level=$floor_pid")
  [ -n "$sleeper" ] && pairs+=("sleeper_level=$sleeper")
  [ "${#pairs[@]}" -gt 0 ] && measure_into "${pairs[@]}"
  shots level
  # The second start of the game, at the 25 by 25 level.
  if [ -n "$game" ]; then
    kill "$game" 2>/dev/null
    wait "$game" 2>/dev/null
    start_game big
    pairs=()
    if [ -n "$game_window" ]; then
      sleep "$settle"
      game_to_level
      sleep "$big_load"
      pairs+=("game_big=$game")
    fi
    [ -n "$peer_window" ] && pairs+=("peer_big=$peer_pid")
    [ -n "$floor_pid" ] && pairs+=("floor_big=$floor_pid")
    [ -n "$sleeper" ] && pairs+=("sleeper_big=$sleeper")
    measure_into "${pairs[@]}"
    shots big
  fi
  record quellmark $game_menu $game_level $game_big
  [ -n "$peer_pid" ] && record peer $peer_menu $peer_level $peer_big
  [ -n "$floor_pid" ] && record floor $floor_menu $floor_level $floor_big
  [ -n "$sleeper" ] && record sleeper $sleeper_menu $sleeper_level $sleeper_big
  record music-off $music_off_menu - - - - - -
  stop_all
}

# The headless runner in a window on the real clock at level 1 at rest
# (NEW GAME clicked by its input), device kind 3 and kind 2 at once; sets
# device_3_level and device_2_level.
measure_runners_level() {
  local kind pairs=()
  device_3_level="- - -" device_2_level="- - -"
  printf "60 move 400 130\n62 press left\n64 release left\n" >"$work/new-game.txt"
  for kind in 3 2; do
    rm -rf "$work/tree-level-$kind" && cp -r "$build/tree" "$work/tree-level-$kind"
    launch "$work/runner-level-$kind.log" "$work/tree-level-$kind" "$build/quellmark-run" \
      --root "$work/tree-level-$kind" --device "$kind" --window --real-time --frames 1000000 --input "$work/new-game.txt"
    if [ -n "$launched_window" ]; then
      pairs+=("device_${kind}_level=$launched")
    else
      echo "quellmark-run showed no window: $(cat "$work/runner-level-$kind.log")" >&2
    fi
  done
  [ "${#pairs[@]}" -gt 0 ] && measure_into "${pairs[@]}"
  stop_all
}

# The headless runner in a window on the real clock, left at the main
# menu, once with device kind 3 and once with kind 2, both at once; then
# both at level 1 at rest.
measure_runners() {
  local kind pairs=() device_3="- - -" device_2="- - -"
  for kind in 3 2; do
    rm -rf "$work/tree-$kind" && cp -r "$build/tree" "$work/tree-$kind"
    launch "$work/runner-$kind.log" "$work/tree-$kind" "$build/quellmark-run" --root "$work/tree-$kind" \
      --device "$kind" --window --real-time --frames 1000000
    if [ -n "$launched_window" ]; then
      pairs+=("device_$kind=$launched")
    else
      echo "quellmark-run showed no window: $(cat "$work/runner-$kind.log")" >&2
    fi
  done
  [ "${#pairs[@]}" -gt 0 ] && measure_into "${pairs[@]}"
  stop_all
  local device_3_level device_2_level
  measure_runners_level
  record device-3 $device_3 $device_3_level - - -
  record device-2 $device_2 $device_2_level - - -
}

# Means per program and state, and the ratios asked about.
summary() {
  awk -v device="$device" '
    function add(name, col, v) { if (v != "-") { sum[name, col] += v; n[name, col]++ } }
    function mean(name, col) { return n[name, col] ? sum[name, col] / n[name, col] : "" }
    function show(v, format) { return v == "" ? "-" : sprintf(format, v) }
    function ratio(state, a, b, c, goal) {
      x = mean(a, c); y = mean(b, c)
      if (x == "" || y == "" || y == 0)
        printf "%-14s %s / %s: no ratio (a figure is missing)\n", state, a, b
      else
        printf "%-14s %s / %s CPU = %.2f%s\n", state, a, b, x / y, goal == "" ? "" : " (goal: at most " goal ")"
    }
    { for (c = 2; c <= 10; c++) add($1, c, $c) }
    END {
      print ""
      printf "%-10s %9s %9s %9s %9s %9s %9s %9s %9s %9s\n", "mean", "menu CPU%", "menu MB", "menu c/s",
        "lvl1 CPU%", "lvl1 MB", "lvl1 c/s", "25x25 CPU", "25x25 MB", "25x25 c/s"
      count = split(device == "" ? "quellmark music-off floor peer sleeper" : "device-3 device-2", names, " ")
      for (i = 1; i <= count; i++) {
        if (!n[names[i], 2] && !n[names[i], 5] && !n[names[i], 8])
          continue
        line = sprintf("%-10s", names[i])
        for (c = 2; c <= 10; c++) line = line sprintf(" %9s", show(mean(names[i], c), c % 3 == 2 ? "%.2f" : "%.1f"))
        print line
      }
      print ""
      if (device == "") {
        ratio("main menu", "quellmark", "floor", 2, "1.3")
        ratio("level 1", "quellmark", "floor", 5, "1.3")
        ratio("25x25 level", "quellmark", "floor", 8, "1.5")
        ratio("main menu", "quellmark", "peer", 2, "")
        ratio("level 1", "quellmark", "peer", 5, "")
        ratio("25x25 level", "quellmark", "peer", 8, "")
        ratio("main menu", "floor", "peer", 2, "")
        ratio("music off", "music-off", "floor", 2, "")
        m = mean("music-off", 3)
        if (m != "")
          printf "%-14s music-off peak RSS = %.1f MB (goal: at most 36)\n", "music off", m
      } else {
        a = mean("device-3", 2); b = mean("device-2", 2)
        if (a == "" || b == "")
          print "main menu: kind 3 against kind 2: a figure is missing"
        else
          printf "main menu      kind 3 - kind 2 CPU = %+.2f points (goal: at most 1)\n", a - b
        a = mean("device-3", 5); b = mean("device-2", 5)
        if (a == "" || b == "")
          print "level 1: kind 3 against kind 2: a figure is missing"
        else
          printf "level 1        kind 3 - kind 2 CPU = %+.2f points (goal: at most 1)\n", a - b
      }
    }' "$results"
}

echo "idle cost over $span s after $settle s settling, $runs runs; game at $resolution"
echo "load average before: $(cut -d" " -f1-3 /proc/loadavg)"
[ -z "$device" ] && big_level
row program "menu CPU%" "menu MB" "menu c/s" "lvl1 CPU%" "lvl1 MB" "lvl1 c/s" "25x25 CPU" "25x25 MB" "25x25 c/s"
for run in $(seq "$runs"); do
  if [ -n "$device" ]; then
    measure_runners
  else
    measure_pair
  fi
  echo "load average: $(cut -d" " -f1-3 /proc/loadavg)"
done
echo "load average after: $(cut -d" " -f1-3 /proc/loadavg)"
summary
[ -z "$device" ] && summary_outside
