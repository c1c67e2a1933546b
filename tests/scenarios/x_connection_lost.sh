# The game on a virtual X server whose connection goes away under it (the
# client killed as xdotool windowkill and xkill do, also while the game is
# writing to it, the server ended) or whose window another client destroys
# (xdotool windowclose), bare and under openbox: the game ends
# within moments with one line on stderr, leaves no process behind and no
# file half written.
source "$(dirname "$0")/runner.bash"
for tool in Xvfb xdpyinfo xdotool xkill openbox gdb; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done
GAME="$QM_BINARY_DIR/quellmark"

# The files the game may write, with their sums, and any temporaries.
written() {
  (cd "$1" && find Options HighScore -type f | sort | xargs md5sum)
}

while read -r tag wm how; do
  dir="$WORK/$tag"
  mkdir -p "$dir"
  copy_tree "$dir/tree"
  before="$(written "$dir/tree")"
  start_display "$dir" "${wm#-}" || fail "$tag: no X server"
  # The renderer try is not what this tests.
  seed_renderer_answer "$dir/tree" P -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy
  env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$GAME" "$dir/tree" >"$dir/out" 2>"$dir/err" &
  pid=$!
  window=""
  for _ in $(seq 1200); do
    window=$(xdotool search --onlyvisible --name "Quellmark" 2>/dev/null | sed -n 1p)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { kill -9 "$pid"; fail "$tag: no window: $(cat "$dir/err")"; }
  sleep 1
  case "$how" in
    windowkill) xdotool windowkill "$window" ;;
    xkill) xkill -id "$window" >/dev/null ;;
    windowclose) xdotool windowclose "$window" ;;
    # Held by the debugger as it enters a write to the server (a pointer
    # move makes it draw), the game is cut off, then let go into that write.
    writing)
      timeout 120 gdb --readnever -p "$pid" -batch -nx -iex "set auto-solib-add off" \
        -ex "catch syscall writev sendmsg" -ex "shell xdotool mousemove_relative 5 5" -ex continue \
        -ex "shell xkill -id $window >/dev/null" -ex "delete" -ex detach >"$dir/gdb.log" 2>&1 ||
        fail "$tag: gdb: $(cat "$dir/gdb.log")" ;;
    server) kill "${display_pids[0]}" ;;
  esac
  # A hang guard, not a measure: the game is gone long before this.
  for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -9 "$pid"
    fail "$tag: the game still runs after the X connection went: $(cat "$dir/err")"
  fi
  wait "$pid"
  status=$?
  stop_display
  [ "$status" -ne 0 ] && [ "$status" -lt 128 ] || fail "$tag: exit status $status"
  answer_taken "$dir/tree"
  # Beside the line of a renderer try that ran past its limit, if one did.
  grep -v "^quellmark: the try at an accelerated renderer gave no answer within [0-9]* ms; acceleration is not known$" \
    "$dir/err" >"$dir/game.err"
  [ "$(wc -l <"$dir/game.err")" -eq 1 ] || fail "$tag: stderr: $(cat "$dir/err")"
  want='^quellmark: the connection to the X display ":[0-9]*" was lost$'
  # Whichever request meets the closed window first names the error:
  # BadWindow, BadDrawable, ...
  [ "$how" != windowclose ] ||
    want='^quellmark: the X display ":[0-9]*" refused a request of the game (.*); the game ends$'
  grep -q "$want" "$dir/game.err" || fail "$tag: stderr: $(cat "$dir/err")"
  [ "$(written "$dir/tree")" = "$before" ] || fail "$tag: the saved files changed"
  ! grep -q . <<<"$(find "$dir/tree" -name '*.new-*')" || fail "$tag: a temporary was left"
done <<'CASES'
bare_windowkill - windowkill
bare_xkill - xkill
bare_writing - writing
bare_server - server
bare_windowclose - windowclose
wm_windowkill wm windowkill
wm_server wm server
CASES
echo "ok"
