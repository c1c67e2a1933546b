# Shared by the X scenarios that drive the runner's window with real
# pointer and key events (sourced after runner.bash; not a scenario).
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
wait_for() { wait_until "$3" grep -qs "$2" "$1"; }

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
  # Start-up is slow on a loaded machine.
  wait_for "$dir/trace.txt" " screen MAIN$" 120 || fail "$tag: no main menu: $(cat "$dir/err")"
  wait_until 60 xdotool search --onlyvisible --name "Quellmark" >/dev/null 2>&1 || fail "$tag: no window"
  window=$(xdotool search --onlyvisible --name "Quellmark" | sed -n 1p)
  # Where the window manager has put it: the same place read twice running.
  local place="" before="none" end=$((SECONDS + 30))
  while [ "$place" != "$before" ]; do
    ((SECONDS <= end)) || fail "$tag: the window did not come to rest within 30 s"
    before="$place"
    sleep 0.3
    place="$(timeout -k 2 10 xdotool getwindowgeometry --shell "$window")"
  done
  eval "$place"
  wx=$X wy=$Y
}
