# Plays recorded level solutions through quellmark-run as a player does:
# replay_levels.bash MODE FIRST LAST, MODE mouse, keys, mouse_retry or
# keys_retry. Each level of data/Levels/src in that range (every 16th with
# _retry: 1, 17, 33, 49) is written as level 1 of a copy of the tree;
# qmreplay writes the input (NEW GAME clicked, then each move by a drag at
# the square where the piece is drawn, or by the arrows and Select; with
# _retry, RETRY answered YES after half the moves, then every move again),
# and the level must end with
# "LevelComplete" in the audio log, every frame equal to a full repaint
# (every tenth under the sanitizers).
# What each replay did up to the frame of its win (every line of its audio
# log: frame, sound or volume, channel, file) must equal its rows in
# tests/replays/record.txt; QM_REPLAY_RECORD=FILE writes the rows to FILE
# instead (tools/replay-record.sh writes the record anew).
source "$(dirname "$0")/runner.bash"
MODE="${1:?mouse, keys, mouse_retry or keys_retry}"
FIRST="${2:?first level}"
LAST="${3:?last level}"
STEP=1
case "$MODE" in
mouse | keys) REPLAY_ARGS=("$MODE") ;;
mouse_retry | keys_retry) REPLAY_ARGS=("${MODE%_retry}" retry) STEP=16 ;;
*) fail "unknown mode $MODE" ;;
esac
MKLEVEL="${QM_BINARY_DIR}/tools/mklevel/mklevel"
REPLAY="${QM_BINARY_DIR}/tools/replay/qmreplay"
SOURCES="${QM_SOURCE_DIR}/data/Levels/src"
RECORD="${QM_SOURCE_DIR}/tests/replays/record.txt"

copy_tree "$WORK/base"
failed=()
for ((n = FIRST; n <= LAST; n += STEP)); do
  src="$SOURCES/level_$n.txt"
  [ -f "$src" ] || break
  dir="$WORK/level_$n"
  mkdir -p "$dir/src"
  cp -r "$WORK/base" "$dir/tree"
  cp "$src" "$dir/src/level_1.txt"
  "$MKLEVEL" "$dir/src" "$dir/tree/Levels" >/dev/null || { failed+=("$n (mklevel)"); continue; }
  "$REPLAY" "$src" "${REPLAY_ARGS[@]}" >"$dir/input.txt" 2>"$dir/replay_err" || { failed+=("$n ($(cat "$dir/replay_err"))"); continue; }
  frames=$(sed -n 's/^# frames //p' "$dir/input.txt")
  "$RUN" $CHECK_REPAINT --root "$dir/tree" --frames "$frames" --input "$dir/input.txt" --audio-log "$dir/audio.txt" \
    --shot "$((frames - 5)):$dir/end.png" >"$dir/out" 2>"$dir/err" || { failed+=("$n (exit $?: $(head -c 300 "$dir/err"))"); continue; }
  if ! grep -q "LevelComplete.track.ogg" "$dir/audio.txt"; then
    failed+=("$n")
    cp "$dir/end.png" "$WORK/not_completed_${MODE}_$n.png" && keep "$WORK/not_completed_${MODE}_$n.png"
  fi
  # The rows end with the frame of the win: what follows (the time left
  # counted into the score) depends on the level's time.
  awk -v mode="$MODE" -v level="$n" '
    win != "" && $1 + 0 > win { exit }
    { sub(/.*\\tree\\/, "", $4); print mode, level, $0 }
    win == "" && /LevelComplete.track.ogg$/ { win = $1 + 0 }' "$dir/audio.txt" >>"$WORK/rows.txt"
  rm -rf "$dir/tree"
done
((${#failed[@]} == 0)) || fail "not completed by $MODE: ${failed[*]}"
touch "$WORK/rows.txt"
if [ -n "${QM_REPLAY_RECORD:-}" ]; then
  cp "$WORK/rows.txt" "$QM_REPLAY_RECORD"
  echo "rows written to $QM_REPLAY_RECORD"
  exit 0
fi
# The record's rows of the levels played (they stop at the first missing
# level, as the loop does).
awk -v mode="$MODE" -v first="$FIRST" -v last="$n" -v step="$STEP" \
  '$1 == mode && $2 >= first && $2 < last && ($2 - first) % step == 0' "$RECORD" >"$WORK/recorded.txt"
if ! diff "$WORK/recorded.txt" "$WORK/rows.txt" >"$WORK/rows.diff"; then
  fail "the replays by $MODE did other than tests/replays/record.txt holds (< recorded, > now; a meant change: bash tools/replay-record.sh):
$(head -40 "$WORK/rows.diff")"
fi
echo "ok"
