# Shared by the X scenarios that drive the runner's window with real
# pointer events (sourced; not a scenario itself). Every step has a time
# limit: a step that does not end in it fails the scenario, naming it.
source "$(dirname "${BASH_SOURCE[0]}")/runner.bash"
for tool in Xvfb xdpyinfo xdotool xwd openbox python3 timeout; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done
MKLEVEL="${QM_BINARY_DIR}/tools/mklevel/mklevel"
REPLAY="${QM_BINARY_DIR}/tools/replay/qmreplay"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
run_pid=""
# On the way out nothing may fail (an exit there would leave the servers).
trap 'stop_window quietly; stop_display; rm -rf "$WORK"' EXIT

# within SECONDS STEP COMMAND...: runs the command; fails naming the step
# when it fails or does not end within the limit.
within() {
  local limit="$1" step="$2" status
  shift 2
  timeout -k 2 "$limit" "$@"
  status=$?
  ((status == 124 || status == 137)) && fail "$step: did not end within ${limit} s"
  ((status == 0)) || fail "$step: exit status $status"
}

# wait_for FILE PATTERN SECONDS: 1 when the pattern is not in the file in time.
wait_for() { wait_until "$3" grep -qs "$2" "$1"; }

# Sets X and Y to the system pointer's place.
pointer_place() {
  local shell
  shell=$(within 10 "reading the pointer" xdotool getmouselocation --shell) || exit 1
  eval "$shell"
}

# Moves the system pointer to a screen point in steps of at most 24 pixels.
glide() {
  local x y tx="$1" ty="$2" X Y
  pointer_place
  x=$X; y=$Y
  while [ "$x" != "$tx" ] || [ "$y" != "$ty" ]; do
    local dx=$((tx - x)) dy=$((ty - y))
    ((dx > 24)) && dx=24; ((dx < -24)) && dx=-24
    ((dy > 24)) && dy=24; ((dy < -24)) && dy=-24
    x=$((x + dx)); y=$((y + dy))
    within 10 "moving the pointer to $x,$y" xdotool mousemove "$x" "$y"
  done
}

# screenshot FILE
screenshot() {
  within 30 "taking a screenshot" xwd -root -silent -out "$1"
}

# cursor_check DIR SHOT X Y: the drawn cursor's picture (of DIR/tree)
# stands at X, Y.
cursor_check() {
  timeout -k 2 60 python3 "$HERE/cursor_at_pointer.py" "$2" "$1/tree/Cursors/Default/default.bmp" "$3" "$4"
}

# start_window TAG DIR [RUNNER OPTION]...: starts the runner in a window on
# DIR/tree; once its main menu shows and its window is WANT_GEOMETRY (when
# set, "WIDTHxHEIGHT+X+Y"), sets run_pid and the window's place wx, wy.
start_window() {
  local tag="$1" dir="$2" window="" X Y WIDTH HEIGHT SCREEN WINDOW
  shift 2
  SDL_VIDEODRIVER=x11 "$RUN" --root "$dir/tree" --window --real-time --frames 1000000 \
    --trace "$dir/trace.txt" --audio-log "$dir/audio.txt" "$@" >"$dir/out" 2>"$dir/err" &
  run_pid=$!
  # Start-up is slow under the sanitizers on a loaded machine.
  if ! wait_for "$dir/trace.txt" " screen MAIN$" 120; then
    local state="it has ended"
    kill -0 "$run_pid" 2>/dev/null && state="it is still running"
    screenshot "$WORK/${tag}_no_menu.xwd"
    keep "$WORK/${tag}_no_menu.xwd"
    fail "$tag: no main menu within 120 s ($state; trace: $(tail -n 1 "$dir/trace.txt" 2>/dev/null)): $(cat "$dir/err")"
  fi
  local end=$((SECONDS + 30)) geometry=""
  while ((SECONDS <= end)); do
    window=$(timeout -k 2 10 xdotool search --onlyvisible --name "Quellmark" 2>/dev/null | sed -n 1p)
    local shell=""
    [ -n "$window" ] && shell=$(timeout -k 2 10 xdotool getwindowgeometry --shell "$window" 2>/dev/null)
    if [ -n "$shell" ]; then
      eval "$shell"
      geometry="${WIDTH}x${HEIGHT}+${X}+${Y}"
      [ -z "${WANT_GEOMETRY:-}" ] || [ "$geometry" = "$WANT_GEOMETRY" ] && break
    fi
    sleep 0.2
  done
  [ -n "$window" ] || fail "$tag: no window within 30 s"
  [ -z "${WANT_GEOMETRY:-}" ] || [ "$geometry" = "$WANT_GEOMETRY" ] ||
    fail "$tag: the window is $geometry, not $WANT_GEOMETRY"
  wx=$X wy=$Y
}

# Ends the runner started last: SIGTERM, and after 10 s SIGKILL, which
# fails the scenario unless asked to end it quietly.
stop_window() {
  [ -n "$run_pid" ] || return 0
  local how="${1:-}"
  local pid="$run_pid" end=$((SECONDS + 10))
  run_pid=""
  kill -TERM "$pid" 2>/dev/null
  while kill -0 "$pid" 2>/dev/null && ((SECONDS <= end)); do sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    [ "$how" = quietly ] || fail "the runner did not end within 10 s of SIGTERM"
  fi
  wait "$pid" 2>/dev/null
  return 0
}

# level_tree DIR LEVEL_SOURCE [KEY VALUE]...: a copy of the tree in DIR/tree
# whose level 1 is the source; sets ready (qmreplay's frame at which the
# level takes the press) and px, py (the picture point of that press).
level_tree() {
  local dir="$1" source="$2"
  shift 2
  mkdir -p "$dir/src"
  copy_tree "$dir/tree" "$@"
  cp "$source" "$dir/src/level_1.txt"
  within 60 "mklevel" "$MKLEVEL" "$dir/src" "$dir/tree/Levels" >/dev/null
  within 60 "qmreplay" "$REPLAY" "$dir/src/level_1.txt" mouse >"$dir/replay.txt"
  read -r ready _ px py <<<"$(awk '/press left/ && NR > 3 { print prev; exit } { prev = $0 }' "$dir/replay.txt")"
  [ -n "$py" ] || fail "no press in $dir/replay.txt"
}

# open_level TAG DIR X Y: clicks NEW GAME (its centre at screen X, Y) and
# waits until the level takes a press: qmreplay's frames from the click,
# counted in the game's own frames (the trace's first column), as the
# level appears by one square a frame however slow the frames are.
open_level() {
  local tag="$1" dir="$2" opened due last end
  glide "$3" "$4"
  within 10 "$tag: clicking NEW GAME" xdotool click 1
  wait_for "$dir/trace.txt" " screen NEW GAME$" 60 || fail "$tag: the click on NEW GAME did not open the play screen"
  opened=$(awk '/ screen NEW GAME$/ { print $1; exit }' "$dir/trace.txt")
  due=$((opened + ready - 65))
  end=$((SECONDS + 120))
  while :; do
    last=$(tail -n 1 "$dir/trace.txt" | cut -d ' ' -f 1)
    [[ "$last" =~ ^[0-9]+$ ]] || last=0
    ((last >= due)) && return 0
    ((SECONDS <= end)) || fail "$tag: the level was not up by frame $due within 120 s (frame $last)"
    sleep 0.1
  done
}

# onto_piece TAG DIR X Y: glides onto the board's square at screen X, Y and
# waits until the game has had the pointer on its cell for a few frames
# (the trace's hover and under-the-pointer events), so that the square is
# the game's cursor square when the button goes down.
onto_piece() {
  local tag="$1" dir="$2" end entered now
  glide "$3" "$4"
  end=$((SECONDS + 60))
  while :; do
    # The cell entered last, the frame of that, and the cell under the
    # pointer now with the frame it was seen in.
    read -r entered now <<<"$(awk '$3 == 6 { cell = $2; at = $1 } $3 == 18 { under = $2; seen = $1 }
      END { if (cell ~ /^block_/ && under == cell) print at, seen }' "$dir/trace.txt")"
    [ -n "$now" ] && ((now >= entered + 3)) && return 0
    ((SECONDS <= end)) || fail "$tag: the pointer did not come to rest on a square at $3,$4 within 60 s"
    sleep 0.1
  done
}
