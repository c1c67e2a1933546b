# The real program on a real X server (Xvfb), driven by real pointer
# events (XTest, through xdotool), once bare and once under a window
# manager (openbox): the pointer that jumps out of the window and
# straight back in (absolute motion, as remote desktops and tablets give)
# is followed at once, and a quick flick of a piece moves it the way the
# pointer went. The levels played with real events are x_play.sh's.
source "$(dirname "$0")/runner.bash"
source "$(dirname "$0")/x_window.bash"
for tool in Xvfb xdpyinfo xdotool xwd openbox python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done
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
  end_within "$run_pid" 30 "$tag: the runner after SIGTERM"
  echo "$tag: $(cat "$dir/cursor.txt"); the flick moved the diamond left"
}

for wm in bare wm; do
  start_display "$WORK" "$wm" || fail "no X server"
  jumps "${wm}_jumps"
  stop_display
done
echo "ok"
