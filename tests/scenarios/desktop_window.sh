# Under a virtual X server: quellmark opens its window and keeps running
# (stopped after a few seconds), and the runner with real drivers shows
# the main menu in that window.
source "$(dirname "$0")/runner.bash"
command -v Xvfb >/dev/null || fail "Xvfb is missing (tools/setup.sh installs it)"
run --frames 2
unset SDL_VIDEODRIVER SDL_AUDIODRIVER
export SDL_AUDIODRIVER=dummy
tree="$(own_tree)"
start_display "$WORK" || fail "no X server"
( cd "$tree" && timeout -s INT 4 "$QM_BINARY_DIR/quellmark" ) >"$WORK/game.out" 2>&1
game=$?
# timeout answers 124 when it had to stop the game: it was still running.
[ "$game" -eq 124 ] || [ "$game" -eq 0 ] || fail "quellmark ended with $game: $(cat "$WORK/game.out")"
"$RUN" --root "$tree" --window --frames 90 --shot "80:$WORK/window.png" >"$WORK/out" 2>"$WORK/err"
[ $? -eq 0 ] || fail "quellmark-run --window: $(cat "$WORK/err")"
stop_display
[ "$(png_size "$WORK/window.png")" = "800x600" ] || fail "window snapshot is $(png_size "$WORK/window.png")"
keep "$WORK/window.png"
echo "ok"
