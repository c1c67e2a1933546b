#!/usr/bin/env bash
# How soon the game shows its main menu, beside a peer SDL game where one
# is installed (Enigma, /usr/games/enigma): both start at the same time,
# each in a fresh virtual X server of its own (1024x768, no window
# manager) with SDL's silent audio driver, and a watcher takes a picture
# of each server's screen every QM_POLL_MS (default 20) milliseconds
# after its program's exec. A program's time is that from its exec to the
# end of the first picture that shows its menu as it stays: for the game,
# the rows of NEW GAME (the menu's caption above them letters in for a
# second more); for the peer, the whole screen once it has settled. Both
# are read from the pictures taken over QM_WATCH_SECONDS (default 4), and
# on while the last QM_SETTLE_MS (default 1000) of them differ or show
# the empty screen, up to QM_WATCH_LIMIT seconds (default 60; a loaded
# machine may need them): the menu is the last one, and a picture equal
# to the very first one (the empty screen) never counts. A program still
# changing its picture at the limit gets no figure, and a line says so.
# A benchmark for people, not a test.
#
#   bash tools/measure-start.sh [BUILD_DIR]   (default build/normal)
#
# Each of the QM_RUNS rounds (default 3) starts both programs twice on
# the same two servers: a first start, on a fresh copy of the built tree
# whose cache holds no kept renderer answer, and a later start on that
# copy, which keeps the answer the first one wrote. The last lines give
# the means, the ratios game / peer and the load averages. QM_PEER names
# another peer binary (empty: none).
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build/normal}" && pwd)" || { echo "no build folder" >&2; exit 1; }
runs="${QM_RUNS:-3}"
poll_ms="${QM_POLL_MS:-20}"
pause="$(printf "%d.%03d" $((poll_ms / 1000)) $((poll_ms % 1000)))"
watch_seconds="${QM_WATCH_SECONDS:-4}"
settle_ms="${QM_SETTLE_MS:-1000}"
watch_limit="${QM_WATCH_LIMIT:-60}"
peer="${QM_PEER-/usr/games/enigma}"
export SDL_AUDIODRIVER=dummy SCREEN_SIZE=1024x768
for tool in Xvfb xdpyinfo xwd md5sum od; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (tools/setup.sh installs it)" >&2; exit 1; }
done
[ -x "$build/quellmark" ] || { echo "no $build/quellmark: build first" >&2; exit 1; }
[ -n "$peer" ] && [ ! -x "$peer" ] && { echo "note: no peer at $peer; the game alone is measured" >&2; peer=""; }

work="$(mktemp -d)"
source "$here/tools/virtual-display.bash"
programs=()
servers=()
cleanup() {
  [ "${#programs[@]}" -gt 0 ] && kill -KILL "${programs[@]}" 2>/dev/null
  [ "${#servers[@]}" -gt 0 ] && kill "${servers[@]}" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A server of its own: new_display NAME VARIABLE sets VARIABLE to its
# DISPLAY. Not to be run inside $(...): the server's id must reach servers.
new_display() {
  local before="${DISPLAY-}"
  mkdir -p "$work/$1"
  start_display "$work/$1" >&2 || exit 1
  servers+=("${display_pids[@]}")
  display_pids=()
  printf -v "$2" "%s" "$DISPLAY"
  export DISPLAY="$before"
}

# Where the pixels start in the server's pictures (after xwd's header and
# colour table) and the bytes of one row.
picture_layout() {
  local fields
  read -r -a fields < <(DISPLAY="$1" xwd -root -silent | od -An -tu4 --endian=big -N 100 | tr -s ' \n' '  ')
  pixels_at=$((fields[0] + fields[19] * 12)) row_bytes=${fields[12]}
}

# The program's pictures: watch_screen DISPLAY FIRST_ROW ROWS STAMP_FILE prints
# "MS HASH" for each picture, MS after the exec written in STAMP_FILE and
# HASH that of the rows asked (all rows: 0 0), and a last line "cut" when
# the watch limit came before the picture settled.
watch_screen() {
  local display="$1" first="$2" rows="$3" stamp="$4" skip length hash t0 now end limit empty="" last="" since=0
  picture_layout "$display"
  skip=$((pixels_at + first * row_bytes))
  length=$((rows * row_bytes))
  ((rows > 0)) || length=$((1 << 40))
  while [ ! -s "$stamp" ]; do sleep 0.005; done
  t0="$(cat "$stamp")"
  end=$((t0 + watch_seconds * 1000000))
  limit=$((t0 + watch_limit * 1000000))
  while :; do
    hash="$(DISPLAY="$display" xwd -root -silent | tail -c +$((skip + 1)) | { head -c "$length"; cat >/dev/null; } | md5sum)"
    now="${EPOCHREALTIME/./}"
    echo "$(((now - t0) / 1000)) ${hash%% *}"
    [ -n "$empty" ] || empty="$hash"
    [ "$hash" = "$last" ] || since="$now"
    last="$hash"
    if ((now >= end)) && [ "$hash" != "$empty" ] && ((now - since >= settle_ms * 1000)); then
      break
    fi
    if ((now >= limit)); then
      echo cut
      break
    fi
    sleep "$pause"
  done
}

# The time of the first picture equal to the last one and unlike the
# first one; "-" when the last one is the first one (nothing shown) or
# the watch was cut.
menu_time() {
  awk 'NR == 1 { empty = $2 } $1 == "cut" { cut = 1; next } { t[NR] = $1; h[NR] = $2 }
    END {
      if (cut || NR < 2 || h[NR] == empty) { print "-"; exit }
      for (i = NR; i > 1 && h[i - 1] == h[NR]; i--) {}
      print t[i]
    }' "$1"
}

# Starts PROGRAM [ARG...] in FOLDER on DISPLAY, watching the rows asked:
# start DISPLAY FOLDER FIRST_ROW ROWS OUT PROGRAM [ARG...]; the watcher's
# lines go to OUT, the program's id to OUT.pid.
start() {
  local display="$1" folder="$2" first="$3" rows="$4" out="$5"
  shift 5
  rm -f "$out.stamp"
  watch_screen "$display" "$first" "$rows" "$out.stamp" >"$out" &
  echo $! >"$out.watcher"
  (cd "$folder" && echo "${EPOCHREALTIME/./}" >"$out.stamp" && DISPLAY="$display" exec "$@") >"$out.log" 2>&1 &
  echo $! >"$out.pid"
}

# Waits for the watcher and ends the program.
finish() {
  local out="$1" pid
  wait "$(cat "$out.watcher")" 2>/dev/null
  pid="$(cat "$out.pid")"
  kill "$pid" 2>/dev/null
  for _ in $(seq 30); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

results="$work/results"
# The game's 800 by 600 window stands in the middle of the screen, NEW
# GAME on its rows 122 to 145.
game_rows="$(((768 - 600) / 2 + 122)) 24"

one_round() {
  local game_display peer_display="" kind
  new_display "game-$1" game_display
  [ -n "$peer" ] && new_display "peer-$1" peer_display
  rm -rf "$work/tree" && cp -r "$build/tree" "$work/tree"
  rm -rf "$work/tree/Cache" && mkdir "$work/tree/Cache"
  rm -rf "$work/home" && mkdir "$work/home"
  for kind in first later; do
    local load
    load="$(cut -d" " -f1 /proc/loadavg)"
    start "$game_display" "$work/tree" $game_rows "$work/game-$kind" "$build/quellmark"
    [ -n "$peer" ] && HOME="$work/home" start "$peer_display" "$work/home" 0 0 "$work/peer-$kind" "$peer" -w --nograb
    finish "$work/game-$kind"
    [ -n "$peer" ] && finish "$work/peer-$kind"
    local g p="-"
    g="$(menu_time "$work/game-$kind")"
    [ -n "$peer" ] && p="$(menu_time "$work/peer-$kind")"
    cut_note() { grep -qx cut "$1" && echo " (its picture still changed after ${watch_limit} s)"; }
    [ "$g" = - ] && echo "quellmark showed no menu$(cut_note "$work/game-$kind"): $(tail -3 "$work/game-$kind.log")" >&2
    [ -n "$peer" ] && [ "$p" = - ] &&
      echo "the peer showed no menu$(cut_note "$work/peer-$kind"): $(tail -3 "$work/peer-$kind.log")" >&2
    [ "$kind" = first ] && [ ! -s "$work/tree/Cache/accelerated_renderer.txt" ] &&
      echo "note: the game kept no renderer answer; its later start tries again" >&2
    printf "%-6s %-6s %9s %9s %9s\n" "$1" "$kind" "$g" "$p" "$load"
    echo "$kind $g $p" >>"$results"
  done
  kill "${servers[@]}" 2>/dev/null
  wait "${servers[@]}" 2>/dev/null
  servers=()
}

echo "first menu picture, ms after exec; pictures every ${poll_ms} ms over ${watch_seconds} s, $runs rounds"
echo "load average before: $(cut -d" " -f1-3 /proc/loadavg)"
printf "%-6s %-6s %9s %9s %9s\n" round start quellmark peer load
for run in $(seq "$runs"); do
  one_round "$run"
done
echo "load average after: $(cut -d" " -f1-3 /proc/loadavg)"
awk '
  function add(k, c, v) { if (v != "-") { s[k, c] += v; n[k, c]++ } }
  function mean(k, c) { return n[k, c] ? s[k, c] / n[k, c] : "" }
  { add($1, 2, $2); add($1, 3, $3) }
  END {
    print ""
    split("first later", kinds, " ")
    for (i = 1; i <= 2; i++) {
      k = kinds[i]; g = mean(k, 2); p = mean(k, 3)
      printf "%-6s start  quellmark %s ms  peer %s ms  ", k, g == "" ? "-" : sprintf("%.0f", g),
        p == "" ? "-" : sprintf("%.0f", p)
      if (g == "" || p == "" || p == 0) print "no ratio (a figure is missing)"
      else printf "quellmark / peer = %.2f (goal: at most 0.5)\n", g / p
    }
  }' "$results"
