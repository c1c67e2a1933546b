#!/usr/bin/env bash
# Resident memory of one process that plays level after level.
#   tools/measure-level-memory.sh BUILD_DIR [ROUNDS...]
# On a copy of BUILD_DIR/tree whose level 1 lasts one second, each round
# clicks NEW GAME and lets the level run out three times (three plays; the
# game then returns to the main menu). For each number of rounds (default
# 4 34 100, that is 12, 102 and 300 plays) one run of quellmark-run prints
# its peak resident memory; the last line gives the growth per play
# between the last two runs. A flat program shows a few hundred bytes a
# play at most (the peak moves a little from run to run).
set -euo pipefail
BUILD="$(cd "${1:?usage: $0 BUILD_DIR [ROUNDS...]}" && pwd)"
shift
ROUNDS=("$@")
[ ${#ROUNDS[@]} -gt 0 ] || ROUNDS=(4 34 100)
SOURCE="$(cd "$(dirname "$0")/.." && pwd)"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
FRAMES_PER_ROUND=1400 # three one-second plays and the switches around them

cp -r "$BUILD/tree" "$WORK/tree"
rm -rf "$WORK/tree/Cache" && mkdir "$WORK/tree/Cache"
mkdir "$WORK/src"
sed 's/^time .*/time 1/' "$SOURCE/data/Levels/src/level_1.txt" >"$WORK/src/level_1.txt"
"$BUILD/tools/mklevel/mklevel" "$WORK/src" "$WORK/tree/Levels" >/dev/null

prev_plays="" prev_rss=""
for rounds in "${ROUNDS[@]}"; do
  for ((i = 0; i < rounds; i++)); do
    f=$((60 + i * FRAMES_PER_ROUND))
    echo "$f move 400 130"; echo "$((f + 2)) press left"; echo "$((f + 4)) release left"
  done >"$WORK/input.txt"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy /usr/bin/time -f "%M" -o "$WORK/rss" \
    "$BUILD/quellmark-run" --root "$WORK/tree" --frames $((rounds * FRAMES_PER_ROUND + 10)) \
    --input "$WORK/input.txt" --audio-log "$WORK/audio.txt" >/dev/null 2>"$WORK/err" ||
    { echo "run of $rounds rounds failed: $(tail -n 3 "$WORK/err")" >&2; exit 1; }
  plays=$(grep -c "Over.track.ogg" "$WORK/audio.txt" || true)
  rss=$(tail -n 1 "$WORK/rss")
  echo "$plays plays: peak RSS $rss kB"
  if [ -n "$prev_plays" ] && [ "$plays" -gt "$prev_plays" ]; then
    last="$(( (rss - prev_rss) * 1024 / (plays - prev_plays) )) bytes a play from $prev_plays to $plays plays"
  fi
  prev_plays=$plays prev_rss=$rss
done
[ -z "${last:-}" ] || echo "growth: $last"
