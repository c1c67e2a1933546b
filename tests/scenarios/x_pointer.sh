# The system pointer and the drawn cursor on a real X server (Xvfb), bare
# and under a window manager (openbox), driven by real pointer events
# (XTest, through xdotool). A pointer resting over the window when the
# game starts stays where it is, with the drawn cursor on it. A pointer
# that leaves the window for the screen's corner and lands straight back
# on it (absolute motion, as remote desktops and tablets give), 16 times
# with the corner seen for no time, a moment or a few frames, ends where
# it was put, the drawn cursor with it; landing on QUIT lights QUIT and
# darkens NEW GAME, lit before. After each, a quick flick of a piece to the
# left drops the diamond of a small level (levels/) into its collector,
# which lies to the left: after the resting pointer a press and 10 pixels
# left at once, released 0.1 s later; after the jumps press, motion and
# release in one burst, which a frame takes in whole. The pointer is never
# moved by the game: odd moves, single pixels and stop-and-go moves end
# exactly where the player put them, the drawn cursor a pixel short at most.
# A drag released outside the window and a jump back in lands, and a click
# that comes with a jump into the window is not lost.
source "$(dirname "$0")/x_window.bash"

# Where the main menu draws NEW GAME and QUIT (centre), and their text boxes.
NEW_GAME=(400 130 330 122 470 145)
QUIT=(400 310 370 296 430 319)
# look SHOT WX WY ITEM...: how the item's text is drawn in the screenshot.
look() {
  local shot="$1" wx="$2" wy="$3"; shift 3
  timeout -k 2 60 python3 "$HERE/text_look.py" "$shot" $((wx + $3)) $((wy + $4)) $((wx + $5)) $((wy + $6))
}

# landed STEP DIR X Y: the system pointer stays at X, Y, where the player
# put it, with the drawn cursor on it (a pixel short at most: the drawn
# cursor moves by whole mouse counts), and is still there once a
# screenshot later.
landed() {
  local step="$1" dir="$2" tx="$3" ty="$4" X Y seen="" end=$((SECONDS + 30))
  near() { ((X == tx && Y == ty)); }
  while ((SECONDS <= end)); do
    pointer_place
    seen="the pointer at $X,$Y"
    if near; then
      screenshot "$dir/landed.xwd"
      if cursor_check "$dir" "$dir/landed.xwd" "$X" "$Y" >"$dir/cursor.txt"; then
        pointer_place
        near && return 0
        seen="the pointer at $X,$Y after the drawn cursor was seen"
      else
        seen="$seen, $(cat "$dir/cursor.txt")"
      fi
    fi
    sleep 0.2
  done
  screenshot "$dir/landed.xwd"
  cp "$dir/landed.xwd" "$WORK/${step%%:*}_landed.xwd" && keep "$WORK/${step%%:*}_landed.xwd"
  fail "$step: within 30 s it did not settle at $tx,$ty: $seen"
}

# flick TAG DIR slow|burst: opens the level, presses on its diamond and
# flicks it to the left; the diamond must reach its collector.
flick() {
  local tag="$1" dir="$2"
  open_level "$tag" "$dir" $((wx + NEW_GAME[0])) $((wy + NEW_GAME[1]))
  onto_piece "$tag" "$dir" $((wx + px)) $((wy + py))
  if [ "$3" = burst ]; then
    within 10 "$tag: the flick" xdotool mousedown 1 mousemove_relative -- -10 0 mouseup 1
  else
    within 10 "$tag: the flick" xdotool mousedown 1 mousemove_relative -- -10 0
    sleep 0.1
    within 10 "$tag: the flick's release" xdotool mouseup 1
  fi
  wait_for "$dir/audio.txt" "DiamondComplete.track.ogg" 30 || fail "$tag: the $3 flick to the left did not move the diamond left"
}

# resting TAG: the pointer waits over the place of the window before the
# game starts.
resting() {
  local tag="$1" dir="$WORK/$1" wx wy ready px py
  level_tree "$dir" "$HERE/levels/left_into_collector.txt"
  # On the plain background left of the menu of the window, which opens
  # centred on the screen.
  local rx=390 ry=662
  within 10 "$tag: placing the pointer" xdotool mousemove $rx $ry
  start_window "$tag" "$dir"
  ((rx == wx + 150 && ry == wy + 450)) || fail "$tag: the window opened at $wx,$wy, not centred"
  landed "$tag: the pointer resting over the window at start" "$dir" $rx $ry
  pointer_place
  ((X == rx && Y == ry)) || fail "$tag: the resting pointer was moved to $X,$Y"
  flick "$tag" "$dir" slow
  stop_window
  echo "$tag: the pointer resting over the window stays at $rx,$ry; the slow flick moved the diamond left"
}

# jumps TAG
jumps() {
  local tag="$1" dir="$WORK/$1" wx wy ready px py
  level_tree "$dir" "$HERE/levels/left_into_collector.txt"
  start_window "$tag" "$dir"
  ((wx > 10 && wy > 10)) || fail "$tag: the window covers the screen's corner"
  glide $((wx + NEW_GAME[0])) $((wy + NEW_GAME[1]))
  sleep 0.5
  within 10 "$tag: leaving for the corner" xdotool mousemove 5 5
  sleep 0.5
  within 10 "$tag: jumping onto QUIT" xdotool mousemove $((wx + QUIT[0])) $((wy + QUIT[1]))
  # QUIT lights within a few frames; a loaded machine gets a few tries.
  local quit new_game end=$((SECONDS + 20))
  while ((SECONDS <= end)); do
    sleep 0.3
    screenshot "$dir/quit.xwd"
    quit=$(look "$dir/quit.xwd" $wx $wy "${QUIT[@]}")
    new_game=$(look "$dir/quit.xwd" $wx $wy "${NEW_GAME[@]}")
    [ "$quit/$new_game" = "lit/plain" ] && break
  done
  if [ "$quit/$new_game" != "lit/plain" ]; then
    keep "$dir/quit.xwd"
    fail "$tag: after the jump onto QUIT: QUIT $quit, NEW GAME $new_game"
  fi
  # The corner for no time (one burst of motion), for a moment, or for a
  # few frames; the landings spread over the plain background either side
  # of the menu.
  local gaps=("" 0.02 0.06 0.3) i
  for i in $(seq 16); do
    local tx=$((wx + 40 + i * 37 % 140 + i % 2 * 580)) ty=$((wy + 100 + i * 47 % 400)) gap="${gaps[i % 4]}"
    if [ -z "$gap" ]; then
      within 10 "$tag: jump $i" xdotool mousemove 5 5 mousemove "$tx" "$ty"
    else
      within 10 "$tag: jump $i, out" xdotool mousemove 5 5
      sleep "$gap"
      within 10 "$tag: jump $i, in" xdotool mousemove "$tx" "$ty"
    fi
    landed "$tag: jump $i (corner ${gap:-0} s) to $tx,$ty" "$dir" "$tx" "$ty"
  done
  flick "$tag" "$dir" burst
  stop_window
  echo "$tag: 16 jumps landed where the pointer was put; the burst flick moved the diamond left"
}

# odd TAG: moves that only the player makes leave the pointer where they
# put it, however their sizes and directions add up: into the window, 3
# pixels right and down, a rest, then 56 left and 52 up at once; single
# pixels each way with rests between; stop-and-go moves of odd and even
# sizes whose rests last about a frame, so that a move often starts as a
# frame sees the pointer at rest.
odd() {
  local tag="$1" dir="$WORK/$1" wx wy X Y
  mkdir -p "$dir"
  copy_tree "$dir/tree"
  start_window "$tag" "$dir"
  local x=$((wx + 120)) y=$((wy + 330))
  glide "$x" "$y"
  sleep 0.5
  landed "$tag: on the background" "$dir" "$x" "$y"
  within 10 "$tag: 3 right and down" xdotool mousemove_relative 3 3
  sleep 0.5
  within 10 "$tag: 56 left and 52 up" xdotool mousemove_relative -- -56 -52
  x=$((x - 53)) y=$((y - 49))
  landed "$tag: 3 right and down, a rest, 56 left and 52 up" "$dir" "$x" "$y"
  local step
  for step in "1 0" "1 0" "0 1" "-1 0" "0 -1" "0 -1" "1 1" "-1 -1" "-1 1"; do
    within 10 "$tag: a pixel by $step" xdotool mousemove_relative -- $step
    sleep 0.3
    x=$((x + ${step% *})) y=$((y + ${step#* }))
    pointer_place
    ((X == x && Y == y)) || fail "$tag: after a pixel by $step the pointer is at $X,$Y, not $x,$y"
  done
  landed "$tag: single pixels" "$dir" "$x" "$y"
  local i dx dy rests=(0 0.01 0.02 0.03 0.05)
  for i in $(seq 90); do
    dx=$((i * 7 % 11 - 5)) dy=$((i * 5 % 9 - 4))
    within 10 "$tag: stop and go $i" xdotool mousemove_relative -- "$dx" "$dy"
    x=$((x + dx)) y=$((y + dy))
    sleep "${rests[i % 5]}"
  done
  landed "$tag: 90 stop-and-go moves" "$dir" "$x" "$y"
  stop_window
  echo "$tag: odd moves, single pixels and stop-and-go moves left the pointer where it was put"
}

# outside TAG: a drag that leaves the window and is released outside, then
# a jump back in, lands where the pointer was put; a jump onto NEW GAME
# with a click at once opens the play screen.
outside() {
  local tag="$1" dir="$WORK/$1" wx wy X Y
  mkdir -p "$dir"
  copy_tree "$dir/tree"
  start_window "$tag" "$dir"
  glide $((wx + 100)) $((wy + 300))
  sleep 0.3
  within 10 "$tag: pressing on the background" xdotool mousedown 1
  sleep 0.2
  glide 5 5
  sleep 0.2
  within 10 "$tag: releasing outside" xdotool mouseup 1
  sleep 0.5
  within 10 "$tag: jumping in" xdotool mousemove $((wx + 90)) $((wy + 350))
  landed "$tag: the jump in after a release outside" "$dir" $((wx + 90)) $((wy + 350))
  within 10 "$tag: leaving" xdotool mousemove 5 5
  sleep 0.5
  within 10 "$tag: jumping onto NEW GAME and clicking" xdotool mousemove $((wx + NEW_GAME[0])) $((wy + NEW_GAME[1])) click 1
  wait_for "$dir/trace.txt" " screen NEW GAME$" 30 || fail "$tag: the click at once after the jump onto NEW GAME was lost"
  stop_window
  echo "$tag: the jump in after a release outside landed; the click after the jump opened NEW GAME"
}

# restart TAG: DISPLAY SETUP, 1024 X 768 and Apply restart the program at
# the new size in a new window; with the pointer left where it clicked
# Apply, the drawn cursor stands at the pointer there, before any motion.
restart() {
  local tag="$1" dir="$WORK/$1" wx wy X Y WIDTH HEIGHT
  mkdir -p "$dir"
  copy_tree "$dir/tree" "Main\\Options\\Display\\Resolution" "800 X 600"
  start_window "$tag" "$dir"
  local item
  for item in "400 191 OPTIONS" "400 216 DISPLAY SETUP"; do
    read -r ix iy screen <<<"$item"
    glide $((wx + ix)) $((wy + iy))
    sleep 0.3
    within 10 "$tag: clicking for $screen" xdotool click 1
    wait_for "$dir/trace.txt" " screen $screen$" 30 || fail "$tag: no $screen"
    sleep 1.5
  done
  glide $((wx + 400)) $((wy + 232))
  sleep 0.3
  within 10 "$tag: choosing 1024 X 768" xdotool click 1
  sleep 0.3
  glide $((wx + 310)) $((wy + 568))
  sleep 0.3
  within 10 "$tag: Apply" xdotool click 1
  local end=$((SECONDS + 60)) shell
  while :; do
    shell=$(timeout -k 2 10 xdotool search --onlyvisible --name "Quellmark" getwindowgeometry --shell 2>/dev/null | sed -n 1,5p)
    eval "$shell"
    [ "${WIDTH:-}" = 1024 ] && break
    ((SECONDS <= end)) || fail "$tag: no restart at 1024 by 768 within 60 s"
    sleep 0.2
  done
  sleep 1
  landed "$tag: after the restart, the pointer resting where it clicked Apply" "$dir" $((wx + 310)) $((wy + 568))
  stop_window
  echo "$tag: after the restart at 1024 by 768 the drawn cursor stands at the resting pointer"
}

# bash x_pointer.sh [bare|wm]: one window manager, or both.
case "${1:-}" in "" | bare | wm) ;; *) fail "x_pointer.sh wants bare, wm or nothing, not $1" ;; esac
for wm in ${1:-bare wm}; do
  start_display "$WORK" "$wm" || fail "no X server"
  resting "${wm}_resting"
  jumps "${wm}_jumps"
  odd "${wm}_odd"
  outside "${wm}_outside"
  restart "${wm}_restart"
  stop_display
done
echo "ok"
