# The real program on a real X server (Xvfb), driven by real pointer and key
# events (XTest, through xdotool), bare or under a window manager
# (openbox): the drawn cursor stands where the system pointer is, a glide
# onto NEW GAME and a click open the play screen, and a level that
# qmreplay writes for the runner is played by the same moves made with
# the real mouse or the real keys. One run a test, so that they run side
# by side: x_play.sh WM RUN, WM bare or wm, RUN one of
#   mouse_1  level 1 by mouse
#   mouse_2  level 2 by mouse (its piece is taken again at each square it
#            moved to)
#   keys_1   level 1 by keys
#   mouse_N, keys_N  level N by mouse or by keys
# With QM_X_PLAY_SHOTS=DIR, the screen before each move and at the end
# lands in DIR as PNG pictures.
source "$(dirname "$0")/runner.bash"
source "$(dirname "$0")/x_play.bash"
for tool in Xvfb xdpyinfo xdotool xwd openbox python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done

# shot TAG NAME: the screen as QM_X_PLAY_SHOTS/TAG_NAME.png.
shot() {
  mkdir -p "$QM_X_PLAY_SHOTS"
  xwd -root -silent >"$WORK/shot.xwd" && convert "xwd:$WORK/shot.xwd" "$QM_X_PLAY_SHOTS/$1_$2.png" ||
    fail "$1: no screen picture"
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
  # The drawn cursor follows the pointer over the plain background: looked
  # for in screen pictures until it is there (a loaded machine draws late).
  glide $((wx + 150)) $((wy + 450))
  local end=$((SECONDS + 30))
  until xwd -root -silent >"$dir/screen.xwd" &&
    python3 "$HERE/cursor_at_pointer.py" "$dir/screen.xwd" "$dir/tree/Cursors/Default/default.bmp" \
      $((wx + 150)) $((wy + 450)) >"$dir/cursor.txt"; do
    ((SECONDS <= end)) || { keep "$dir/screen.xwd"; fail "$tag: $(cat "$dir/cursor.txt")"; }
    sleep 0.2
  done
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
    if [ -n "${QM_X_PLAY_SHOTS:-}" ] && { [ "$verb" = press ] || { [ "$verb" = keydown ] && [ "$a" = 57 ]; }; }; then
      shot "$tag" "$frame"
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
  if [ -n "${QM_X_PLAY_SHOTS:-}" ]; then shot "$tag" end; fi
  kill "$run_pid" 2>/dev/null
  end_within "$run_pid" 30 "$tag: the runner after SIGTERM"
  echo "$tag: $(cat "$dir/cursor.txt"); level $level completed by $mode"
}

wm="${1:?bare or wm}"
case "${2:?the run}" in
  mouse_1) run=(1 mouse) ;;
  mouse_2) run=(2 mouse) ;;
  keys_1) run=(1 keys) ;;
  mouse_[0-9]* | keys_[0-9]*) run=("${2#*_}" "${2%%_*}") ;;
  *) fail "no run $2" ;;
esac
start_display "$WORK" "$wm" || fail "no X server"
play "${wm}_$2" "${run[@]}"
stop_display
echo "ok"
