# A folder in place of the kept renderer answer (Cache/accelerated_renderer.txt):
# the real game under Xvfb says that the answer cannot be kept and that the
# renderer is tried again at every start, and the folder stays.
source "$(dirname "$0")/runner.bash"
command -v Xvfb >/dev/null || fail "Xvfb is missing (tools/setup.sh installs it)"
pid=""
cleanup() {
  [ -z "$pid" ] || kill -9 "$pid" 2>/dev/null
  stop_display
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
start_display "$WORK" || fail "no X server"
T="$WORK/tree"
copy_tree "$T"
mkdir "$T/Cache/accelerated_renderer.txt"
(cd "$T" && exec env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$QM_BINARY_DIR/quellmark") >"$WORK/out" 2>"$WORK/err" &
pid=$!
row="quellmark: the renderer's answer cannot be kept in Cache/accelerated_renderer.txt (Is a directory); the renderer is tried again at every start"
wait_until 60 grep -qF "$row" "$WORK/err" || fail "not told: $(cat "$WORK/err")"
kill -TERM "$pid"
end_within "$pid" 20 "the game after SIGTERM"
pid=""
[ "$(grep -cF "$row" "$WORK/err")" -eq 1 ] || fail "told more than once: $(cat "$WORK/err")"
[ -d "$T/Cache/accelerated_renderer.txt" ] || fail "the folder was not left as it is"
echo "ok"
