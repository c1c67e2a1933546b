# Under a virtual X server of 1280 by 1024: with the screen option true
# the window covers the display (bare and under a window manager) and a
# click at a menu item's place in the scaled picture lands on that item;
# with the option false the window has the game's size. Without any
# display the game says so in one line and fails.
source "$(dirname "$0")/runner.bash"
for tool in Xvfb xdpyinfo xdotool openbox import; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done
copy_tree "$WORK/full" "Main\\Options\\Display\\Screen" "true"
copy_tree "$WORK/window" "Main\\Options\\Display\\Screen" "false"

# On a fresh X server (under openbox with WM "wm"): starts the runner on
# a tree with real drivers, reads the window's geometry once it is WANT
# (or after a hang guard) and, with CLICK "click", clicks NEW GAME: at
# (400, 133) of the 800 by 600 picture, shown 1.6 times as large 32 rows
# down. A run that clicks lasts until the click has opened its screen.
inside() { # OUT TREE KIND WANT [WM [CLICK]]
  local out="$1" tree="$2" kind="$3" want="$4" wm="${5:-}" click="${6:-}"
  start_display "$WORK" "$wm" || fail "$out: no X server"
  local frames=400
  [ -n "$click" ] && frames=1000000
  env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$RUN" --root "$tree" --device "$kind" --window --real-time \
    --frames "$frames" --trace "$out.trace" >"$out.out" 2>"$out.err" &
  local pid=$!
  # Start-up is done once the first screen is traced (slow under sanitizers).
  wait_until 180 grep -q " screen MAIN$" "$out.trace" ||
    { kill -9 "$pid"; fail "$out: start-up: no main menu after 180 s: $(cat "$out.err")"; }
  # The window manager and the server take their time to size the window.
  for _ in $(seq 100); do
    xdotool search --name "Tarvine" getwindowgeometry --shell >"$out.geometry" 2>/dev/null &&
      [ "$(geometry "$out")" = "$want" ] && break
    sleep 0.1
  done
  if [ -n "$click" ]; then
    import -window root "$out.png"
    # The button is held as a hand holds it.
    xdotool mousemove 640 245; sleep 0.2; xdotool mousemove 641 246; sleep 0.2
    xdotool mousedown 1; sleep 0.15; xdotool mouseup 1
    # A hang guard, not a measure.
    wait_until 60 grep -q " screen NEW GAME$" "$out.trace"
    kill -TERM "$pid"
    end_within "$pid" 60 "$out: the run after SIGTERM"
  else
    end_within "$pid" 180 "$out: the run to its frame limit"
  fi
  local status=$STATUS expected=0
  # SIGTERM ends a run after its frame with 128 + 15.
  [ -n "$click" ] && expected=143
  stop_display
  [ "$status" = "$expected" ] || fail "$out: exit status $status: $(cat "$out.err")"
}
geometry() { # OUT: "WIDTHxHEIGHT+X+Y"
  ( source "$1.geometry"; echo "${WIDTH}x${HEIGHT}+${X}+${Y}" )
}

for kind in 2 3; do
  for wm in bare wm; do
    out="$WORK/full_${kind}_${wm}"
    inside "$out" "$WORK/full" "$kind" 1280x1024+0+0 "$wm" click
    [ "$(geometry "$out")" = "1280x1024+0+0" ] || fail "$out: full screen window is $(geometry "$out")"
    grep -q " screen NEW GAME$" "$out.trace" || { keep "$out.png"; fail "$out: the click did not open NEW GAME"; }
  done
done
keep "$WORK/full_3_bare.png"
mv "$WORK/full_2_wm.png" "$WORK/full_screen_menu.png" && keep "$WORK/full_screen_menu.png"

inside "$WORK/win" "$WORK/window" 2 800x600+240+212
[ "$(geometry "$WORK/win")" = "800x600+240+212" ] || fail "window is $(geometry "$WORK/win")"

# No display at all, or an X display that cannot be opened: one line on
# stderr that says which, and a failed start.
while IFS='|' read -r tag display expected; do
  ( cd "$WORK/window" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ${display:+DISPLAY=$display} \
      "$QM_BINARY_DIR/quellmark" ) >"$WORK/$tag.out" 2>"$WORK/$tag.err" &
  end_within $! 60 "$tag: the game without a display"
  status=$STATUS
  [ "$status" -ne 0 ] || fail "$tag: the game exited with 0"
  [ "$(wc -l <"$WORK/$tag.err")" -eq 1 ] || fail "$tag: $(cat "$WORK/$tag.err")"
  grep -qF "$expected" "$WORK/$tag.err" || fail "$tag: $(cat "$WORK/$tag.err")"
done <<'CASES'
nodisplay||quellmark: no usable display (neither DISPLAY nor WAYLAND_DISPLAY is set)
deadx|:199|quellmark: no usable display (cannot open the X display ":199")
CASES
echo "ok"
