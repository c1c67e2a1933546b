# The start-up check for an accelerated renderer, on a real X server
# without a GPU: it tries to make one (in a child process). With Mesa's
# GL (llvmpipe, which SDL reports accelerated, as on CI) the game starts
# without a word; without a GL library, and with a GL whose driver is
# missing (the try ends in an X error), the warning box shows and, once
# it is closed, the game starts and runs on. Headless nothing is tried.
source "$(dirname "$0")/runner.bash"
for tool in Xvfb xdotool xwininfo import; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (tools/setup.sh installs it)"
done
BOX="Tarvine Sablo Objects ver. 0.3.0"
tree=$(own_tree)

# box_id: the warning box's window, or nothing.
box_id() { xwininfo -root -tree | awk -v name="\"$BOX\":" 'index($0, name) && !found { print $1; found = 1 }'; }
game_shown() { xdotool search --name "Tarvine Quellmark" 2>/dev/null | sed -n 1p; }

# try NAME BOX(yes|no) [VAR=VALUE...]: one start on a fresh X server.
try() {
  local name="$1" want_box="$2" pid box="" game="" i
  shift 2
  mkdir -p "$WORK/$name"
  start_display "$WORK/$name" || fail "$name: no X server"
  env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$@" "$RUN" --root "$tree" --window --frames 100 \
    >"$WORK/$name/out" 2>"$WORK/$name/err" &
  pid=$!
  # Start-up, the try included (at most 10 s), under the sanitizers on a
  # loaded machine: a hang guard, not a measure.
  for i in $(seq 600); do
    box=$(box_id)
    game=$(game_shown)
    [ -n "$box" ] || [ -n "$game" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ "$want_box" = yes ]; then
    if [ -z "$box" ] && [ -z "${retried:-}" ] && grep -q "gave no answer within" "$WORK/$name/err"; then
      # A try that ran out of time tells nothing either way: once more.
      kill -9 "$pid"
      wait "$pid" 2>/dev/null
      stop_display
      retried=1
      try "$name-again" "$want_box" "$@"
      return
    fi
    [ -n "$box" ] || { kill -9 "$pid"; fail "$name: no warning box: $(cat "$WORK/$name/err")"; }
    [ -z "$game" ] || { kill -9 "$pid"; fail "$name: the game started before the box was closed"; }
    import -window root "$WORK/$name/box.png"
    timeout 30 xdotool windowfocus --sync "$box" key Return || fail "$name: the box took no Return"
  else
    [ -z "$box" ] || { kill -9 "$pid"; fail "$name: a warning box where an accelerated renderer exists"; }
  fi
  end_within "$pid" 60 "$name: the game running on to its frame limit"
  local status=$STATUS
  stop_display
  [ "$status" -eq 0 ] || fail "$name: exit status $status: $(cat "$WORK/$name/err")"
  ! grep -q "No hardware accelerated" "$WORK/$name/err" ||
    fail "$name: the warning went to stderr as well: $(cat "$WORK/$name/err")"
}

try mesa no
try no_gl yes SDL_OPENGL_LIBRARY=/nonexistent/libGL.so.1 SDL_VIDEO_EGL_DRIVER=/nonexistent/libEGL.so.1
try no_gl_driver yes LIBGL_DRIVERS_PATH=/nonexistent
keep "$WORK/no_gl/box.png"

# Headless: no try, no warning, nothing on stderr.
run --frames 5
[ "$STATUS" -eq 0 ] || fail "headless: exit status $STATUS: $(cat "$WORK/err")"
[ ! -s "$WORK/err" ] || fail "headless: stderr: $(cat "$WORK/err")"
echo "ok"
