# A fresh virtual X server for one run (Xvfb, 1280 by 1024 in 24 bits or
# the size in SCREEN_SIZE such as "1024x768", no TCP, no reset), with
# openbox on it when asked. Sourced by the X scenarios
# (through tests/scenarios/runner.bash) and tools/measure-idle.sh.
#
#   start_display DIR [wm]  starts it and exports DISPLAY; DIR keeps the
#                           server's display-number file and its log.
#                           Waits until the server takes a client; says
#                           why and returns 1 when none does; with wm,
#                           also waits until openbox manages the screen.
#   stop_display            ends the window manager and the server (one
#                           stopped by SIGSTOP too; SIGKILL after 5 s);
#                           does nothing when none runs.
#   hold_wm                 stops the window manager (SIGSTOP) at a
#                           moment the server still answers other
#                           clients; returns 1 when it never does.
#   display_pids            their process ids.

display_pids=()

# wait_until SECONDS COMMAND...: true once the command succeeds, false
# when it has not within SECONDS (of the clock, however long one try takes).
wait_until() {
  local end=$((SECONDS + $1))
  shift
  while :; do
    "$@" && return 0
    ((SECONDS < end)) || return 1
    sleep 0.1
  done
}

start_display() {
  local dir="$1" wm="${2:-}" try
  # A server that came up but takes no client is ended and another one
  # started.
  for try in 1 2 3; do
    start_display_once "$dir" "$wm" && return 0
    stop_display
  done
  echo "no virtual X server took a client after 3 starts (log: $dir/xvfb.log)" >&2
  return 1
}

start_display_once() {
  local dir="$1" wm="$2"
  rm -f "$dir/display"
  # Without -noreset the server resets whenever its last client leaves
  # (a probe, an xdotool call), and a game connecting just then is refused.
  Xvfb -displayfd 3 -screen 0 "${SCREEN_SIZE:-1280x1024}x24" -nolisten tcp -noreset 3>"$dir/display" >>"$dir/xvfb.log" 2>&1 &
  display_pids=($!)
  for _ in $(seq 100); do
    [ -s "$dir/display" ] && break
    sleep 0.1
  done
  if [ ! -s "$dir/display" ]; then
    echo "Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$(cat "$dir/display")"
  for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
  if ! xdpyinfo >/dev/null 2>&1; then
    echo "Xvfb on $DISPLAY takes no client" >&2
    return 1
  fi
  if [ "$wm" = wm ]; then
    openbox >/dev/null 2>&1 &
    display_pids+=($!)
    # A window mapped, or made full screen, before the window manager has
    # taken the screen may never be managed: wait until it has.
    for _ in $(seq 300); do
      grep -q "window id" <<<"$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)" && return 0
      sleep 0.1
    done
    echo "openbox did not take the screen on $DISPLAY" >&2
    return 1
  fi
}

stop_display() {
  [ "${#display_pids[@]}" -gt 0 ] || return 0
  # A window manager held by SIGSTOP takes SIGTERM only once it goes on.
  kill -TERM "${display_pids[@]}" 2>/dev/null
  kill -CONT "${display_pids[@]}" 2>/dev/null
  local pid _
  for _ in $(seq 50); do
    kill -0 "${display_pids[@]}" 2>/dev/null || break
    sleep 0.1
  done
  for pid in "${display_pids[@]}"; do
    kill -0 "$pid" 2>/dev/null && kill -KILL "$pid" 2>/dev/null
  done
  wait "${display_pids[@]}" 2>/dev/null
  display_pids=()
}

hold_wm() {
  local _
  for _ in 1 2 3 4 5 6; do
    kill -STOP "${display_pids[1]}"
    # One stopped inside a server grab would hold every client.
    timeout -k 1 5 xdpyinfo >/dev/null 2>&1 && return 0
    kill -CONT "${display_pids[1]}"
    sleep 0.5
  done
  return 1
}
