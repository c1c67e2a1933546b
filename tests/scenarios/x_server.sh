# The real program on a real X server (Xvfb), driven by real pointer and key
# events (XTest, through xdotool), once bare and once under a window
# manager (openbox): the drawn cursor stands where the system pointer is,
# a glide onto NEW GAME and a click open the play screen, and the levels
# that qmreplay writes for the runner are played by the same moves made
# with the real mouse (level 1, then level 2, whose piece is taken again
# at each square it moved to) and with the real keys (level 1).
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

for wm in bare wm; do
  for run in "mouse_1 1 mouse" "mouse_2 2 mouse" "keys_1 1 keys"; do
    set -- $run
    start_display "$WORK" "$wm" || fail "no X server"
    play "${wm}_$1" "$2" "$3"
    stop_display
  done
done
echo "ok"
