# Quick key taps on the real program under a real X server (Xvfb, keys
# by XTest through xdotool, press and release sent back to back, so they
# begin and end between two frames): a first tap, then 24 taps of Down on
# the main menu, each given once the one before it has reached the menu
# list, so a slow frame never merges two. Every tap must give the list
# exactly one key release (the trace's kind 11 on MenuList); a lost tap
# never comes and its wait ends after 10 seconds.
source "$(dirname "$0")/runner.bash"
for tool in Xvfb xdpyinfo xdotool; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done
run_pid=""
cleanup() {
  [ -n "$run_pid" ] && kill "$run_pid" 2>/dev/null
  stop_display
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
TAPS=24

releases() { awk '$2 == "MenuList" && $3 == 11 { n++ } END { print n + 0 }' "$WORK/trace.txt"; }
at_least() { [ "$(releases)" -ge "$1" ]; }

start_display "$WORK" || fail "no X server"
copy_tree "$WORK/tree"
SDL_VIDEODRIVER=x11 "$RUN" --root "$WORK/tree" --window --real-time --frames 1000000 \
  --trace "$WORK/trace.txt" >"$WORK/out" 2>"$WORK/err" &
run_pid=$!
wait_until 30 grep -q " screen MAIN$" "$WORK/trace.txt" || fail "no main menu: $(cat "$WORK/err")"
window=$(xdotool search --sync --onlyvisible --name "Quellmark" | sed -n 1p)
[ -n "$window" ] || fail "no window"
eval "$(xdotool getwindowgeometry --shell "$window")"
# The pointer rests on the plain background; the window takes the keys.
xdotool mousemove $((X + 150)) $((Y + 450))
xdotool windowfocus --sync "$window" 2>/dev/null
# A first tap shows the keys arrive (a window still without the focus
# gets none); the taps are counted from it.
base=""
for _ in 1 2 3; do
  xdotool key --delay 0 Down
  if wait_until 10 at_least 1; then base=$(releases); break; fi
done
[ -n "$base" ] || fail "no Down tap reached the menu list: $(cat "$WORK/err")"
for tap in $(seq 1 "$TAPS"); do
  xdotool key --delay 0 Down
  wait_until 10 at_least $((base + tap)) || fail "tap $tap of $TAPS was lost: $(($(releases) - base)) reached the list"
done
# Nothing comes twice: a moment more, and the count stands.
sleep 0.5
[ "$(releases)" -eq $((base + TAPS)) ] || fail "$TAPS taps gave $(($(releases) - base)) releases"
kill "$run_pid" 2>/dev/null
wait "$run_pid" 2>/dev/null
run_pid=""
echo "ok"
