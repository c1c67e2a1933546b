# The real game's start-up on a real X server, bare and under openbox.
# SIGTERM and SIGINT end it within 5 s while the display warning box (no
# GL library) or the start-failure box (the tree in use) is up, with
# 128 + the signal, and the box goes with it; a signal during the
# renderer try ends it as well. A try held past its limit warns of
# nothing: one line on stderr, no box, and the game starts; the running
# game ends on SIGTERM with 143. The try's answer is kept in the tree's
# cache: a later start on the same server takes it without trying, and
# a link or a FIFO in its place is replaced, never read or written through.
source "$(dirname "$0")/runner.bash"
for tool in Xvfb xdotool xwininfo openbox pgrep; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done
BOX="Tarvine Sablo Objects ver. 0.3.0"
NO_GL=(SDL_OPENGL_LIBRARY=/nonexistent/libGL.so.1 SDL_VIDEO_EGL_DRIVER=/nonexistent/libEGL.so.1)
HELD=(QM_RENDERER_TRY_STALL=1)
KEPT=Cache/accelerated_renderer.txt
holder=""
cleanup() {
  [ -z "$holder" ] || kill -9 "$holder" 2>/dev/null
  [ -z "${pid:-}" ] || kill -9 "$pid" 2>/dev/null
  stop_display
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

# The whole tree is read before it is searched: a search that stopped at
# the first match would leave xwininfo writing into a closed pipe.
box_shown() {
  local tree
  tree="$(xwininfo -root -tree)" || return 1
  [[ "$tree" == *"\"$BOX\":"* ]]
}
box_gone() { ! box_shown; }
game_shown() { xdotool search --name "Tarvine Quellmark" >/dev/null 2>&1; }
try_running() { pgrep -P "$pid" >/dev/null; }

# game TAG TREE [VAR=VALUE...]: starts the real game on TREE; sets pid.
game() {
  local tag="$1" tree="$2"
  shift 2
  (cd "$tree" && exec env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$@" "$QM_BINARY_DIR/quellmark") \
    >"$WORK/$tag.out" 2>"$WORK/$tag.err" &
  pid=$!
}

# stop TAG SIGNAL SECONDS: the game ends within SECONDS of the signal,
# with 128 + the signal, and leaves no box behind.
stop() {
  local tag="$1" signal="$2" limit="$3"
  kill -"$signal" "$pid"
  end_within "$pid" "$limit" "$tag: the game after SIG$signal"
  pid=""
  [ "$STATUS" -eq $((128 + $(kill -l "$signal"))) ] ||
    fail "$tag: exit status $STATUS after SIG$signal: $(cat "$WORK/$tag.err")"
  wait_until 5 box_gone || fail "$tag: the box stayed after the game ended"
}

for wm in bare wm; do
  start_display "$WORK" "$wm" || fail "$wm: no X server"
  # The warning box, and the failure box on a tree another game holds.
  copy_tree "$WORK/$wm-tree"
  copy_tree "$WORK/$wm-held"
  # The boxes come with the answers kept: no try (which may run past its
  # limit on a loaded machine) comes before them.
  seed_renderer_answer "$WORK/$wm-tree" M -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "${NO_GL[@]}"
  seed_renderer_answer "$WORK/$wm-held" P -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy
  "$RUN" --root "$WORK/$wm-held" --real-time --frames 1000000 --trace "$WORK/$wm-holder.trace" \
    >/dev/null 2>"$WORK/$wm-holder.err" &
  holder=$!
  wait_until 120 grep -qs " screen MAIN$" "$WORK/$wm-holder.trace" ||
    fail "$wm: the game holding the tree did not start: $(cat "$WORK/$wm-holder.err")"
  while read -r box tree signal env; do
    tag="$wm-$box-$signal"
    case_start
    if [ "$env" = no_gl ]; then
      game "$tag" "$WORK/$wm-$tree" "${NO_GL[@]}"
    else
      game "$tag" "$WORK/$wm-$tree"
    fi
    wait_until 120 box_shown || fail "$tag: no box: $(cat "$WORK/$tag.err")"
    stop "$tag" "$signal" 5
    ! game_shown || fail "$tag: the game's window is open"
    case_done "$tag"
  done <<'CASES'
warning tree TERM no_gl
warning tree INT no_gl
failure held TERM -
failure held INT -
CASES
  kill "$holder"
  end_within "$holder" 30 "$wm: the game holding the tree after SIGTERM"
  holder=""

  # The kept answer is taken as it stands (here made "present"): no try
  # is made, so no box comes.
  answer_taken "$WORK/$wm-tree"
  answer_taken "$WORK/$wm-held"
  sed -i 's/^M$/P/' "$WORK/$wm-tree/$KEPT"
  tag="$wm-kept"
  case_start
  game "$tag" "$WORK/$wm-tree" "${NO_GL[@]}"
  wait_until 120 game_shown || fail "$tag: no game window: $(cat "$WORK/$tag.err")"
  box_gone || fail "$tag: a box although the kept answer was \"present\""
  stop "$tag" TERM 30
  case_done "$tag"

  # A link where the answer is kept is not written through, and a FIFO
  # there holds nothing up: each is replaced by a file.
  for odd in link fifo; do
    echo "the player's" >"$WORK/outside"
    rm -f "$WORK/$wm-tree/$KEPT"
    [ "$odd" = link ] && ln -s "$WORK/outside" "$WORK/$wm-tree/$KEPT" || mkfifo "$WORK/$wm-tree/$KEPT"
    tag="$wm-$odd"
    case_start
    # A try that ran past its limit on a loaded machine keeps nothing and
    # says so: tried again, up to three starts.
    for try in 1 2 3; do
      game "$tag" "$WORK/$wm-tree"
      wait_until 120 game_shown || fail "$tag: no game window: $(cat "$WORK/$tag.err")"
      stop "$tag" TERM 30
      grep -q "^quellmark: the try at an accelerated renderer gave no answer within" "$WORK/$tag.err" || break
    done
    [ "$(cat "$WORK/outside")" = "the player's" ] || fail "$tag: the file behind the link was written"
    [ -f "$WORK/$wm-tree/$KEPT" ] && [ ! -L "$WORK/$wm-tree/$KEPT" ] || fail "$tag: the $odd stayed"
    case_done "$tag" "$try start(s)"
  done

  # A try held past its limit: one line, no box, the game runs.
  tag="$wm-held-try"
  case_start
  game "$tag" "$WORK/$wm-tree" "${HELD[@]}" QM_RENDERER_TRY_LIMIT_MS=1000
  for ((i = 0; i < 1200; i++)); do
    game_shown && break
    box_gone || fail "$tag: a box for a try without an answer"
    kill -0 "$pid" 2>/dev/null || fail "$tag: the game ended: $(cat "$WORK/$tag.err")"
    sleep 0.1
  done
  game_shown || fail "$tag: no game window after 120 s"
  line="quellmark: the try at an accelerated renderer gave no answer within 1000 ms; acceleration is not known"
  [ "$(cat "$WORK/$tag.err")" = "$line" ] || fail "$tag: stderr: $(cat "$WORK/$tag.err")"
  stop "$tag" TERM 30
  case_done "$tag"

  # A signal while the try runs.
  tag="$wm-during-try"
  case_start
  game "$tag" "$WORK/$wm-tree" "${HELD[@]}"
  wait_until 60 try_running || fail "$tag: no try: $(cat "$WORK/$tag.err")"
  stop "$tag" INT 5
  [ ! -s "$WORK/$tag.err" ] || fail "$tag: stderr: $(cat "$WORK/$tag.err")"
  ! game_shown || fail "$tag: the game's window is open"
  case_done "$tag"
  stop_display
  echo "$wm: ok"
done
echo "ok"
