#!/usr/bin/env bash
# Writes tests/replays/record.txt anew: what each recorded level's replay
# by mouse and by keys (and a few with RETRY half way) does up to its win
# (tests/scenarios/replay_levels.bash checks it), played by the build given (default
# build/normal, built from this tree). Commit the changed rows with the
# change of the game step that meant them.
#
#   bash tools/replay-record.sh [BUILD_DIR]
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build/normal}" && pwd)" || { echo "no build folder" >&2; exit 1; }
[ -x "$build/quellmark-run" ] || { echo "no $build/quellmark-run: build first" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy QM_SOURCE_DIR="$here" QM_BINARY_DIR="$build" \
  QM_TREE_DIR="$build/tree"
modes=(mouse keys mouse_retry keys_retry)
pids=()
for mode in "${modes[@]}"; do
  QM_REPLAY_RECORD="$work/$mode.txt" bash "$here/tests/scenarios/replay_levels.bash" "$mode" 1 1000 \
    >"$work/$mode.out" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do
  wait "$pid" || status=1
done
if ((status != 0)); then
  cat "$work"/*.out >&2
  echo "the replays failed: the record is left as it was" >&2
  exit 1
fi
{
  echo "# What each replay of tests/scenarios/replay_levels.bash does up to its win:"
  echo "# mode, level, then the audio log's line (frame, what, channel, file)."
  echo "# Written by tools/replay-record.sh; a changed row is a changed game step."
  for mode in "${modes[@]}"; do cat "$work/$mode.txt"; done
} >"$here/tests/replays/record.txt"
echo "$(grep -vc '^#' "$here/tests/replays/record.txt") rows written to tests/replays/record.txt"
