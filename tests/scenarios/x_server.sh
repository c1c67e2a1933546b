# The real program on a real X server (Xvfb), driven by real pointer and key
# events (XTest, through xdotool), once bare and once under a window
# manager (openbox): the drawn cursor stands where the system pointer is,
# a glide onto NEW GAME and a click open the play screen, and the levels
# that qmreplay writes for the runner are played by the same moves made
# with the real mouse (level 1, then level 2, whose piece is taken again
# at each square it moved to) and with the real keys (level 1). The pointer
# that jumps out of the window and straight back in (absolute motion, as
# remote desktops and tablets give) is followed at once, and a quick flick
# of a piece moves it the way the pointer went.
source "$(dirname "$0")/runner.bash"
for tool in Xvfb xdpyinfo xdotool xwd openbox python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done
MKLEVEL="${QM_BINARY_DIR}/tools/mklevel/mklevel"
REPLAY="${QM_BINARY_DIR}/tools/replay/qmreplay"
SOURCES="${QM_SOURCE_DIR}/data/Levels/src"
HERE="$(cd "$(dirname "$0")" && pwd)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  stop_display
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

# wait_for FILE PATTERN SECONDS
wait_for() {
  for _ in $(seq $(($3 * 10))); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# Moves the system pointer to a screen point in steps of at most 24 pixels.
glide() {
  local x y tx="$1" ty="$2"
  eval "$(xdotool getmouselocation --shell)"
  x=$X; y=$Y
  while [ "$x" != "$tx" ] || [ "$y" != "$ty" ]; do
    local dx=$((tx - x)) dy=$((ty - y))
    ((dx > 24)) && dx=24; ((dx < -24)) && dx=-24
    ((dy > 24)) && dy=24; ((dy < -24)) && dy=-24
    x=$((x + dx)); y=$((y + dy))
    xdotool mousemove "$x" "$y"
  done
}

key_name() {
  case "$1" in
    203) echo Left ;; 205) echo Right ;; 200) echo Up ;; 208) echo Down ;; 57) echo space ;;
    *) fail "no key name for scan code $1" ;;
  esac
}

# Starts the runner in a window on DIR/tree; once its main menu shows,
# sets run_pid and the window's place wx, wy (the caller's locals).
start_window() {
  local tag="$1" dir="$2" window
  SDL_VIDEODRIVER=x11 "$RUN" --root "$dir/tree" --window --real-time --frames 1000000 \
    --trace "$dir/trace.txt" --audio-log "$dir/audio.txt" >"$dir/out" 2>"$dir/err" &
  run_pid=$!
  pids+=($run_pid)
  wait_for "$dir/trace.txt" " screen MAIN$" 30 || fail "$tag: no main menu: $(cat "$dir/err")"
  window=$(xdotool search --sync --onlyvisible --name "Quellmark" | head -1)
  [ -n "$window" ] || fail "$tag: no window"
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$window")"
  wx=$X wy=$Y
}

# play TAG LEVEL MODE: level LEVEL as level 1 of a fresh copy, in a window
# on this X server, by the runner's script made with real events: a frame
# of the script is 30 ms (the runner's are 20), so a loaded machine has
# room.
play() {
  local tag="$1" level="$2" mode="$3" dir="$WORK/$1"
  mkdir -p "$dir/src"
  copy_tree "$dir/tree"
  cp "$SOURCES/level_$level.txt" "$dir/src/level_1.txt"
  "$MKLEVEL" "$dir/src" "$dir/tree/Levels" >/dev/null || fail "$tag: mklevel"
  "$REPLAY" "$SOURCES/level_$level.txt" "$mode" >"$dir/input.txt" || fail "$tag: qmreplay"
  local run_pid wx wy
  start_window "$tag" "$dir"
  # The drawn cursor follows the pointer over the plain background.
  glide $((wx + 150)) $((wy + 450))
  sleep 0.5
  xwd -root -silent >"$dir/screen.xwd"
  python3 "$HERE/cursor_at_pointer.py" "$dir/screen.xwd" "$dir/tree/Cursors/Default/default.bmp" \
    $((wx + 150)) $((wy + 450)) >"$dir/cursor.txt" || fail "$tag: $(cat "$dir/cursor.txt")"
  # Each step comes its frames' worth after the step before it, however
  # late that one came: a slow moment never squeezes the steps together.
  local last last_frame=60 now frame verb a b
  last=$(date +%s%N)
  while read -r frame verb a b; do
    [ "$frame" = "#" ] && continue
    local due=$(((frame - last_frame) * 30))
    now=$((($(date +%s%N) - last) / 1000000))
    if ((due > now)); then
      sleep "$(((due - now) / 1000)).$(printf '%03d' $(((due - now) % 1000)))"
    fi
    last=$(date +%s%N) last_frame=$frame
    case "$verb" in
      move)
        if ((frame == 60)); then
          # The glide onto NEW GAME takes its time; the next step counts from its end.
          glide $((wx + a)) $((wy + b))
          last=$(date +%s%N)
        else
          xdotool mousemove $((wx + a)) $((wy + b))
        fi ;;
      press) xdotool mousedown 1 ;;
      release) xdotool mouseup 1 ;;
      keydown) xdotool keydown "$(key_name "$a")" ;;
      keyup) xdotool keyup "$(key_name "$a")" ;;
    esac
    if ((frame == 64)); then
      wait_for "$dir/trace.txt" " screen NEW GAME$" 10 || fail "$tag: the click on NEW GAME did not open the play screen"
    fi
  done <"$dir/input.txt"
  if ! wait_for "$dir/audio.txt" "LevelComplete.track.ogg" 20; then
    xwd -root -silent >"$WORK/${tag}_failed.xwd"
    keep "$WORK/${tag}_failed.xwd"
    fail "$tag: level $level not completed by $mode: $(grep -v volume "$dir/audio.txt")"
  fi
  kill "$run_pid" 2>/dev/null
  wait "$run_pid" 2>/dev/null
  echo "$tag: $(cat "$dir/cursor.txt"); level $level completed by $mode"
}

# Where the main menu draws NEW GAME and QUIT (centre), and their text boxes.
NEW_GAME=(400 130 330 122 470 145)
QUIT=(400 310 370 296 430 319)
# look SHOT WX WY ITEM...: how the item's text is drawn in the screenshot.
look() {
  local shot="$1" wx="$2" wy="$3"; shift 3
  python3 "$HERE/text_look.py" "$shot" $((wx + $3)) $((wy + $4)) $((wx + $5)) $((wy + $6))
}

# jumps TAG: on the main menu, the pointer leaves the window for the
# screen's corner and lands straight on QUIT: QUIT lights and NEW GAME,
# lit before, goes dark; landing on the plain background shows the drawn
# cursor there. Then on a small level (levels/) a flick of its diamond to
# the left (press, 10 pixels left at once, release 0.1 s later) drops it
# into its collector, which lies to the left.
jumps() {
  local tag="$1" dir="$WORK/$1"
  mkdir -p "$dir/src"
  copy_tree "$dir/tree"
  cp "$HERE/levels/left_into_collector.txt" "$dir/src/level_1.txt"
  "$MKLEVEL" "$dir/src" "$dir/tree/Levels" >/dev/null || fail "$tag: mklevel"
  "$REPLAY" "$dir/src/level_1.txt" mouse >"$dir/replay.txt" || fail "$tag: qmreplay"
  local ready x y
  read -r ready _ x y <<<"$(awk '/press left/ && NR > 3 { print prev; exit } { prev = $0 }' "$dir/replay.txt")"
  local run_pid wx wy
  start_window "$tag" "$dir"
  ((wx > 10 && wy > 10)) || fail "$tag: the window covers the screen's corner"
  glide $((wx + NEW_GAME[0])) $((wy + NEW_GAME[1]))
  sleep 0.5
  xdotool mousemove 5 5
  sleep 0.5
  xdotool mousemove $((wx + QUIT[0])) $((wy + QUIT[1]))
  sleep 0.7
  xwd -root -silent >"$dir/landed.xwd"
  local quit new_game
  quit=$(look "$dir/landed.xwd" $wx $wy "${QUIT[@]}")
  new_game=$(look "$dir/landed.xwd" $wx $wy "${NEW_GAME[@]}")
  if [ "$quit/$new_game" != "lit/plain" ]; then
    keep "$dir/landed.xwd"
    fail "$tag: after the jump onto QUIT: QUIT $quit, NEW GAME $new_game"
  fi
  xdotool mousemove 5 5
  sleep 0.5
  xdotool mousemove $((wx + 150)) $((wy + 450))
  sleep 0.7
  xwd -root -silent >"$dir/background.xwd"
  # The system pointer follows the drawn cursor, which moves by whole
  # mouse counts: it may stand a pixel short of where the pointer landed.
  eval "$(xdotool getmouselocation --shell)"
  ((X >= wx + 149 && X <= wx + 150 && Y >= wy + 449 && Y <= wy + 450)) ||
    fail "$tag: after the jump in the pointer stands at $X,$Y, not $((wx + 150)),$((wy + 450))"
  python3 "$HERE/cursor_at_pointer.py" "$dir/background.xwd" "$dir/tree/Cursors/Default/default.bmp" \
    "$X" "$Y" >"$dir/cursor.txt" || fail "$tag: after the jump in: $(cat "$dir/cursor.txt")"
  glide $((wx + NEW_GAME[0])) $((wy + NEW_GAME[1]))
  xdotool click 1
  wait_for "$dir/trace.txt" " screen NEW GAME$" 10 || fail "$tag: the click on NEW GAME did not open the play screen"
  # The level is ready by qmreplay's frame, counted from the click, at
  # 20 ms a frame with room to spare.
  sleep "$(((ready - 64) * 30 / 1000)).$(printf '%03d' $(((ready - 64) * 30 % 1000)))"
  glide $((wx + x)) $((wy + y))
  sleep 0.3
  xdotool mousedown 1 mousemove_relative -- -10 0
  sleep 0.1
  xdotool mouseup 1
  wait_for "$dir/audio.txt" "DiamondComplete.track.ogg" 10 || fail "$tag: the flick to the left did not move the diamond left"
  kill "$run_pid" 2>/dev/null
  wait "$run_pid" 2>/dev/null
  echo "$tag: $(cat "$dir/cursor.txt"); the flick moved the diamond left"
}

for wm in bare wm; do
  for run in "mouse_1 1 mouse" "mouse_2 2 mouse" "keys_1 1 keys"; do
    set -- $run
    start_display "$WORK" "$wm" || fail "no X server"
    play "${wm}_$1" "$2" "$3"
    stop_display
  done
  start_display "$WORK" "$wm" || fail "no X server"
  jumps "${wm}_jumps"
  stop_display
done
echo "ok"
