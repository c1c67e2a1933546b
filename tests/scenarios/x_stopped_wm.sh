# Start-up under a window manager that does not answer (openbox held by
# SIGSTOP), on each device kind: the start goes on without it after one
# line and reaches the main menu, the window shows once the window manager
# goes on, and SIGTERM ends the program. SIGTERM while start-up waits on
# the window manager ends it at once with 143.
source "$(dirname "$0")/x_window.bash"

# start_held TAG DIR KIND: a runner in a window on DIR/tree, started while
# the window manager is held.
start_held() {
  mkdir -p "$2"
  copy_tree "$2/tree"
  start_display "$WORK" wm || fail "$1: no X server"
  hold_wm || fail "$1: the X server does not answer while the window manager is held"
  SDL_VIDEODRIVER=x11 "$RUN" --root "$2/tree" --window --real-time --frames 1000000 --device "$3" \
    --trace "$2/trace.txt" >"$2/out" 2>"$2/err" &
  run_pid=$!
}

for kind in 1 2 3; do
  tag="held_$kind" dir="$WORK/held_$kind"
  QM_WINDOW_MAP_LIMIT_MS=2000 start_held "$tag" "$dir" "$kind"
  wait_for "$dir/trace.txt" " screen MAIN$" 120 ||
    fail "$tag: no main menu within 120 s while the window manager is held: $(cat "$dir/err")"
  grep -q "the window manager has not shown the window within 2000 ms" "$dir/err" ||
    fail "$tag: no word that the window manager has not shown the window: $(cat "$dir/err")"
  kill -CONT "${display_pids[1]}"
  wait_until 30 timeout -k 1 5 xdotool search --onlyvisible --name Quellmark >/dev/null ||
    fail "$tag: the window did not show within 30 s of the window manager going on"
  stop_window
  stop_display
  echo "$tag: the main menu without the window manager, the window once it went on"
done

for kind in 2 3; do
  tag="term_$kind" dir="$WORK/term_$kind"
  QM_WINDOW_MAP_LIMIT_MS=600000 start_held "$tag" "$dir" "$kind"
  # The window is made, and start-up waits for the window manager to map it.
  wait_until 120 timeout -k 1 5 xdotool search --name Quellmark >/dev/null || fail "$tag: no window within 120 s: $(cat "$dir/err")"
  pid=$run_pid run_pid=""
  kill -TERM "$pid"
  end_within "$pid" 10 "$tag: SIGTERM while start-up waits on the window manager"
  [ "$STATUS" -eq 143 ] || fail "$tag: exit status $STATUS after SIGTERM, not 143: $(cat "$dir/err")"
  stop_display
  echo "$tag: SIGTERM ended the waiting start-up"
done
echo "ok"
