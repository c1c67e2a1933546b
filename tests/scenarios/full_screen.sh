# Under a virtual X server of 1280 by 1024: with the screen option true
# the window covers the display (bare and under a window manager) and a
# click at a menu item's place in the scaled picture lands on that item;
# with the option false the window has the game's size. Without any
# display the game says so in one line and fails.
source "$(dirname "$0")/runner.bash"
for tool in xvfb-run xdotool openbox import; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done
copy_tree "$WORK/full" "Main\\Options\\Display\\Screen" "true"
copy_tree "$WORK/window" "Main\\Options\\Display\\Screen" "false"

# Inside the X server: starts the runner on a tree with real drivers,
# reads the window's geometry and, with CLICK set, clicks NEW GAME: at
# (400, 133) of the 800 by 600 picture, shown 1.6 times as large 32 rows
# down.
cat >"$WORK/inside.sh" <<'IN'
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
[ -n "${WM:-}" ] && { openbox >/dev/null 2>&1 & sleep 1; }
"$RUN" --root "$TREE_DIR" --device "$KIND" --window --real-time --frames 1000 --trace "$OUT.trace" \
  >"$OUT.out" 2>"$OUT.err" &
pid=$!
# Start-up is done once the first screen is traced (slow under sanitizers).
for _ in $(seq 300); do
  grep -q " screen MAIN$" "$OUT.trace" 2>/dev/null && break
  sleep 0.1
done
sleep 1
xdotool search --name "Tarvine" getwindowgeometry --shell >"$OUT.geometry"
if [ -n "${CLICK:-}" ]; then
  import -window root "$OUT.png"
  xdotool mousemove 640 245; sleep 0.2; xdotool mousemove 641 246; sleep 0.2; xdotool click 1
fi
wait "$pid"
echo "$?" >"$OUT.status"
IN
inside() { # OUT TREE KIND [VAR=VALUE]...
  local out="$1" tree="$2" kind="$3"; shift 3
  env RUN="$RUN" TREE_DIR="$tree" KIND="$kind" OUT="$out" "$@" \
    xvfb-run -a -s "-screen 0 1280x1024x24" bash "$WORK/inside.sh"
  [ "$(cat "$out.status")" = 0 ] || fail "$out: exit status $(cat "$out.status"): $(cat "$out.err")"
}
geometry() { # OUT: "WIDTHxHEIGHT+X+Y"
  ( source "$1.geometry"; echo "${WIDTH}x${HEIGHT}+${X}+${Y}" )
}

for kind in 2 3; do
  for wm in "" 1; do
    out="$WORK/full_${kind}_${wm:-bare}"
    inside "$out" "$WORK/full" "$kind" WM="$wm" CLICK=1
    [ "$(geometry "$out")" = "1280x1024+0+0" ] || fail "$out: full screen window is $(geometry "$out")"
    grep -q " screen NEW GAME$" "$out.trace" || fail "$out: the click did not open NEW GAME"
  done
done
keep "$WORK/full_3_bare.png"
mv "$WORK/full_2_1.png" "$WORK/full_screen_menu.png" && keep "$WORK/full_screen_menu.png"

inside "$WORK/win" "$WORK/window" 2
[ "$(geometry "$WORK/win")" = "800x600+240+212" ] || fail "window is $(geometry "$WORK/win")"

# No display at all: one line on stderr and a failed start.
( cd "$WORK/window" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$QM_BINARY_DIR/quellmark" ) \
  >"$WORK/nodisplay.out" 2>"$WORK/nodisplay.err"
status=$?
[ "$status" -ne 0 ] || fail "without a display the game exited with 0"
[ "$(wc -l <"$WORK/nodisplay.err")" -eq 1 ] || fail "without a display: $(cat "$WORK/nodisplay.err")"
grep -q "^quellmark: no usable display" "$WORK/nodisplay.err" || fail "without a display: $(cat "$WORK/nodisplay.err")"
echo "ok"
