# The runner in a window, and the game, whose X server stops (SIGSTOP)
# after the main menu shows: each waits on the server for good, where the
# stop signals kept between frames are not read. SIGTERM ends it anyway
# within the stop limit, with 143 and one line saying so. The game started
# on a stopped server waits for its first answer 20 s in all, the try at
# an accelerated renderer included, and ends with one line.
source "$(dirname "$0")/x_window.bash"
GAME="$QM_BINARY_DIR/quellmark"
LIMIT=5
line="quellmark: the stop signal was not taken within $LIMIT s; ending now"

dir="$WORK/start"
mkdir -p "$dir"
copy_tree "$dir/tree"
start_display "$dir" || fail "start: no X server"
kill -STOP "${display_pids[0]}"
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$GAME" "$dir/tree" >"$dir/out" 2>"$dir/err" &
end_within $! 24 "start: the game started on a stopped X server"
stop_display
[ "$STATUS" -eq 1 ] || fail "start: exit status $STATUS: $(cat "$dir/err")"
grep -qx "quellmark: the display server did not answer within 20 s" "$dir/err" || fail "start: stderr: $(cat "$dir/err")"
echo "start: the stopped X server was given up after 20 s"

for what in runner game; do
  dir="$WORK/$what"
  mkdir -p "$dir"
  copy_tree "$dir/tree"
  start_display "$dir" || fail "$what: no X server"
  case "$what" in
    runner)
      SDL_VIDEODRIVER=x11 "$RUN" --root "$dir/tree" --window --real-time --frames 1000000 \
        --trace "$dir/trace.txt" >"$dir/out" 2>"$dir/err" &
      pid=$!
      wait_for "$dir/trace.txt" " screen MAIN$" 120 || fail "$what: no main menu within 120 s: $(cat "$dir/err")" ;;
    game)
      env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$GAME" "$dir/tree" >"$dir/out" 2>"$dir/err" &
      pid=$!
      wait_until 120 timeout -k 1 5 xdotool search --onlyvisible --name Quellmark >/dev/null ||
        fail "$what: no window within 120 s: $(cat "$dir/err")" ;;
  esac
  sleep 1
  kill -STOP "${display_pids[0]}"
  # The next frames wait on the stopped server.
  sleep 1
  kill -TERM "$pid"
  end_within "$pid" $((LIMIT + 5)) "$what: SIGTERM while the X server is stopped"
  stop_display
  [ "$STATUS" -eq 143 ] || fail "$what: exit status $STATUS after SIGTERM, not 143: $(cat "$dir/err")"
  grep -qx "$line" "$dir/err" || fail "$what: stderr: $(cat "$dir/err")"
  echo "$what: ended $LIMIT s after SIGTERM while its X server was stopped"
done
echo "ok"
