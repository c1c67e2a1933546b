#!/usr/bin/env bash
# Plays the same input through two builds and compares what they give, byte
# for byte: every level of data/Levels/src (as level 1 of a tree copy) by
# mouse and by keys, a few with RETRY half way, and random input with fixed
# seeds, each with its event trace, audio log and a few back-buffer shots.
# The input of both is written by BUILD_B's qmreplay.
#   tools/replay-compare.sh BUILD_A BUILD_B
# BUILD_A and BUILD_B are build folders (with quellmark-run, tree/, tools/).
# QM_JOBS runs at once (3); QM_COMPARE_DIR keeps the results (a new
# temporary folder); QM_REUSE_A=1 keeps A's results from an earlier run
# into the same QM_COMPARE_DIR. Exits 0 when everything is equal.
set -euo pipefail
A="$(realpath "${1:?first build folder}")"
B="$(realpath "${2:?second build folder}")"
TOOLS="$(cd "$(dirname "$0")" && pwd)"
SOURCES="$TOOLS/../data/Levels/src"
JOBS="${QM_JOBS:-3}"
OUT="${QM_COMPARE_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/qm_compare.XXXXXX")}"
SEEDS=(20261215 33 7 101 2024 555)
# Levels played with RETRY answered YES half way (as the replay scenario).
RETRY_LEVELS=(1 17 33 49)
RANDOM_FRAMES=3000
mkdir -p "$OUT"

# One case of a build: case BUILD RESULTS NAME (level_N_mouse, random_SEED).
one_case() {
  local build="$1" results="$2" name="$3" dir frames input
  # The same folder for both builds: the logs name the tree's files.
  dir="$RUNS/$name"
  rm -rf "$dir" && mkdir -p "$dir"
  cp -r "$build/tree" "$dir/tree"
  rm -rf "$dir/tree/Cache" && mkdir "$dir/tree/Cache"
  mkdir -p "$results/$name"
  case "$name" in
  level_* | retry_*)
    local n="${name#*_}" mode="${name##*_}" retry=()
    n="${n%_*}"
    [[ "$name" != retry_* ]] || retry=(retry)
    mkdir "$dir/src"
    cp "$SOURCES/level_$n.txt" "$dir/src/level_1.txt"
    "$build/tools/mklevel/mklevel" "$dir/src" "$dir/tree/Levels" >/dev/null
    cp "$dir/tree/Levels/level_1.xml" "$results/$name/"
    input="$results/$name/input.txt"
    "$REPLAY" "$SOURCES/level_$n.txt" "$mode" "${retry[@]}" >"$input"
    frames=$(sed -n 's/^# frames //p' "$input")
    ;;
  random_*)
    frames=$RANDOM_FRAMES
    input="$results/$name/input.txt"
    awk -v n="$frames" -v seed="${name#random_}" -f "$TOOLS/random-input.awk" >"$input"
    ;;
  esac
  local shots=()
  for f in 40 $((frames / 2)) $((frames - 5)); do
    shots+=(--shot "$f:$results/$name/shot_$f.png")
  done
  (cd "$dir/tree" && "$build/quellmark-run" --root "$dir/tree" --frames "$frames" --input "$input" \
    --trace "$results/$name/trace.txt" --audio-log "$results/$name/audio.txt" "${shots[@]}" \
    >"$results/$name/stdout" 2>"$results/$name/stderr")
  echo "$?" >"$results/$name/status"
  rm -rf "$dir"
}
export -f one_case
RUNS="$OUT/runs"
REPLAY="$B/tools/replay/qmreplay"
export SOURCES RANDOM_FRAMES TOOLS RUNS REPLAY

cases() {
  local src n
  for src in "$SOURCES"/level_*.txt; do
    n="${src##*/level_}"
    n="${n%.txt}"
    echo "level_${n}_mouse"
    echo "level_${n}_keys"
  done
  for n in "${RETRY_LEVELS[@]}"; do
    echo "retry_${n}_mouse"
    echo "retry_${n}_keys"
  done
  for n in "${SEEDS[@]}"; do echo "random_$n"; done
}

run_build() { # BUILD RESULTS
  rm -rf "$2"
  mkdir -p "$2"
  cases | xargs -P "$JOBS" -I{} bash -c 'one_case "$@" || echo "{}: failed" >&2' _ "$1" "$2" {}
  touch "$2/done"
}

if [ "${QM_REUSE_A:-0}" = 1 ] && [ -f "$OUT/a/done" ]; then
  echo "reusing $OUT/a"
else
  run_build "$A" "$OUT/a"
fi
run_build "$B" "$OUT/b"

count=$(cases | wc -l)
completed=$(grep -l "LevelComplete.track.ogg" "$OUT"/a/{level,retry}_*/audio.txt 2>/dev/null | wc -l)
rm -rf "$RUNS"
if diff -r "$OUT/a" "$OUT/b" >"$OUT/diff.txt"; then
  echo "equal: $count cases ($completed level plays completed), traces, audio logs, shots, levels, status"
  echo "results in $OUT"
else
  echo "DIFFERENT (see $OUT/diff.txt):"
  head -20 "$OUT/diff.txt"
  exit 1
fi
