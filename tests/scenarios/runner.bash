# Shared by the quellmark-run scenarios (sourced; not a scenario itself).
set -uo pipefail
RUN="${QM_BINARY_DIR:?}/quellmark-run"
TREE="${QM_TREE_DIR:?}"
WORK="$(mktemp -d)"
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/virtual-display.bash"
trap 'stop_display; rm -rf "$WORK"' EXIT
# A scenario ended by a signal (ctest's limit, ^C) ends through its EXIT
# trap too, with its servers.
trap 'exit 130' INT
trap 'exit 143' TERM

# The logs, traces and pictures of a failed scenario, kept where a person
# can read them: under the build's Testing folder, its path on stderr.
keep_failed_output() {
  local dest
  dest="${QM_BINARY_DIR}/Testing/failed/$(basename "$0" .sh)-$(date +%H%M%S)-$$"
  mkdir -p "$dest" || return
  (cd "$WORK" && find . -name tree -prune -o -name own_tree -prune -o -type f -size -20M \
     \( -name '*.txt' -o -name '*.png' -o -name '*.xwd' -o -name '*.log' -o -name '*err' -o -name '*out' \) \
     -print0 | xargs -0r cp --parents -t "$dest")
  echo "the scenario's output is kept in $dest" >&2
}

fail() {
  echo "FAIL: $*" >&2
  keep_failed_output
  exit 1
}

# Runs quellmark-run with the arguments; sets STATUS, keeps stdout and
# stderr in $WORK/out and $WORK/err. Every frame is checked: the screen
# shows the back buffer, and the back buffer equals a full repaint
# (CHECK_REPAINT="" leaves the second check out; under the sanitizers,
# where the check costs ten times the play, every tenth frame is checked:
# the normal build checks every frame). A run that goes on past
# RUN_LIMIT seconds is killed and the scenario fails. Without --root the run
# takes the scenario's own tree (own_tree), never the built one: the
# program writes its cache and options into the tree it runs in.
if grep -q "__asan_init" "$RUN"; then
  CHECK_REPAINT="${CHECK_REPAINT---check-repaint-every 10}"
else
  CHECK_REPAINT="${CHECK_REPAINT---check-repaint}"
fi
RUN_LIMIT="${RUN_LIMIT:-600}"
run() {
  local root=()
  case " $* " in
    *" --root "*) ;;
    *) root=(--root "$(own_tree)") ;;
  esac
  timeout -k 10 "$RUN_LIMIT" "$RUN" $CHECK_REPAINT "${root[@]}" "$@" >"$WORK/out" 2>"$WORK/err"
  STATUS=$?
  [ "$STATUS" -ne 124 ] || fail "quellmark-run $*: still running after $RUN_LIMIT s"
}

# The scenario's copy of the built tree, made the first time it is asked
# for: prints its path.
own_tree() {
  [ -d "$WORK/own_tree" ] || copy_tree "$WORK/own_tree"
  echo "$WORK/own_tree"
}

# A copy of the built tree with options changed: copy_tree DIR [KEY VALUE]...
copy_tree() {
  local dir="$1"; shift
  cp -r "$TREE" "$dir"
  rm -rf "$dir/Cache" && mkdir "$dir/Cache"
  while [ $# -ge 2 ]; do
    set_option "$dir/Options/options.xml" "$1" "$2"
    shift 2
  done
}

# Replaces the Value of the option row Name="$2" (the row must exist).
set_option() {
  local file="$1" key="${2//\\/\\\\}" value="$3"
  grep -q "Name=\"$key\"" "$file" || fail "no option $2 in $file"
  sed -i "s|Name=\"$key\" Value=\"[^\"]*\"|Name=\"$key\" Value=\"$value\"|" "$file"
}

# PNG width and height from the IHDR chunk.
png_size() {
  local w h
  w=$(od -An -tu1 -j16 -N4 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4}')
  h=$(od -An -tu1 -j20 -N4 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4}')
  echo "${w}x${h}"
}

# case_start, then case_done TAG [WORDS]: prints TAG, the seconds since
# case_start and WORDS, one line a case, for the log to show where the
# time went.
case_start() { case_began="$EPOCHREALTIME"; }
case_done() {
  local us=$((${EPOCHREALTIME/./} - ${case_began/./}))
  printf '%s: %d.%02d s%s\n' "$1" $((us / 1000000)) $((us % 1000000 / 10000)) "${2:+, $2}"
}

# Keeps a run's evidence beside the build for a person to look at.
keep() {
  local dest="${QM_BINARY_DIR}/snapshots/scenarios"
  mkdir -p "$dest"
  cp "$@" "$dest/"
}

# end_within PID SECONDS STEP: waits until the program PID (a child of
# the scenario) ends and sets STATUS to its exit status; one that runs
# on past SECONDS is killed and the scenario fails naming STEP.
end_within() {
  local pid="$1" limit="$2" step="$3" i
  for ((i = 0; i < limit * 20; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    fail "$step: still running after $limit s"
  fi
  wait "$pid"
  STATUS=$?
}

# seed_renderer_answer TREE VERDICT [ENV ARGUMENT...]: keeps the renderer
# try's answer (P or M) in TREE's cache as the real game, started on this
# display with the environment changed as env's arguments change it,
# would keep it: that start makes no try, which on a loaded machine may
# run past its limit. answer_taken TREE: the game took it as it stood.
seed_renderer_answer() {
  local tree="$1" verdict="$2"
  shift 2
  env "$@" python3 "$(dirname "${BASH_SOURCE[0]}")/renderer_answer.py" "$QM_BINARY_DIR/quellmark" "$verdict" \
    >"$tree/Cache/accelerated_renderer.txt" || fail "no renderer answer for $tree"
  cp "$tree/Cache/accelerated_renderer.txt" "$tree.answer"
}
answer_taken() {
  cmp -s "$1/Cache/accelerated_renderer.txt" "$1.answer" ||
    fail "$1: the game did not take the renderer answer kept for it: $(cat "$1/Cache/accelerated_renderer.txt")"
}

# The X clients the scenarios call wait on the server: one that holds them
# (a client stopped inside a server grab) ends them after 60 s, so that the
# scenario goes on to fail, keeping its output, rather than wait for ever.
for tool in xdotool xwd xwininfo xdpyinfo xprop; do
  eval "$tool() { timeout -k 2 60 $tool \"\$@\"; }"
done
