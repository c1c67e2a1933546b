# Under a virtual X server: quellmark opens its window and keeps running
# until SIGINT ends it (with 130), and the runner with real drivers shows
# the main menu in that window.
source "$(dirname "$0")/runner.bash"
command -v Xvfb >/dev/null || fail "Xvfb is missing (tools/setup.sh installs it)"
run --frames 2
unset SDL_VIDEODRIVER SDL_AUDIODRIVER
export SDL_AUDIODRIVER=dummy
tree="$(own_tree)"
start_display "$WORK" || fail "no X server"
(cd "$tree" && exec "$QM_BINARY_DIR/quellmark") >"$WORK/game.out" 2>&1 &
game=$!
trap 'kill -9 "$game" 2>/dev/null; stop_display; rm -rf "$WORK"' EXIT
wait_until 120 xdotool search --name "Tarvine Quellmark" >/dev/null 2>&1 ||
  fail "quellmark opened no window: $(cat "$WORK/game.out")"
# Still running a moment later; SIGINT ends it with 128 + 2.
sleep 1
kill -0 "$game" 2>/dev/null || fail "quellmark ended: $(cat "$WORK/game.out")"
kill -INT "$game"
end_within "$game" 30 "quellmark after SIGINT"
[ "$STATUS" -eq 130 ] || fail "quellmark ended with $STATUS after SIGINT: $(cat "$WORK/game.out")"
timeout -k 5 300 "$RUN" --root "$tree" --window --frames 90 --shot "80:$WORK/window.png" >"$WORK/out" 2>"$WORK/err"
STATUS=$?
[ "$STATUS" -ne 124 ] || fail "quellmark-run --window: still running after 300 s"
[ "$STATUS" -eq 0 ] || fail "quellmark-run --window: $(cat "$WORK/err")"
stop_display
[ "$(png_size "$WORK/window.png")" = "800x600" ] || fail "window snapshot is $(png_size "$WORK/window.png")"
keep "$WORK/window.png"
echo "ok"
