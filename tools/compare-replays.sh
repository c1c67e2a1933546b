#!/usr/bin/env bash
# Plays every recorded level solution (data/Levels/src) headless in two
# builds, by mouse and by keys, and compares what each run gives: the
# audio log, the trace and back-buffer shots at a few frames. Prints one
# line per run that differs and "same" or "differ" at the end (status 1
# when anything differs).
#
#   bash tools/compare-replays.sh BUILD_A BUILD_B [FIRST LAST]
#
# The levels are written and the inputs made by BUILD_A's mklevel and
# qmreplay, so both builds get the same files. Each build runs on its own
# copy of its tree. QM_JOBS (default 3) runs in parallel; QM_KEEP=1 keeps
# the work folder and prints it.
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
a="$(cd "${1:?first build folder}" && pwd)" || exit 2
b="$(cd "${2:?second build folder}" && pwd)" || exit 2
first="${3:-1}"
last="${4:-50}"
jobs="${QM_JOBS:-3}"
work="$(mktemp -d)"
[ -n "${QM_KEEP:-}" ] && echo "work folder: $work" || trap 'rm -rf "$work"' EXIT

for side in a b; do
  build="$a"
  [ "$side" = b ] && build="$b"
  cp -r "$build/tree" "$work/tree-$side"
  rm -rf "$work/tree-$side/Cache" && mkdir "$work/tree-$side/Cache"
done

# One level in one mode in one build: play LEVEL MODE SIDE. Both builds
# run in the same folder (the logs name the tree's paths), one after the
# other, and their files are kept in $work/SIDE/MODE/LEVEL.
play() {
  local n="$1" mode="$2" side="$3" build="$a"
  [ "$side" = b ] && build="$b"
  local dir="$work/run/$mode/$n"
  mkdir -p "$dir"
  cp -r "$work/tree-$side" "$dir/tree"
  cp "$work/levels/$n/level_1.xml" "$dir/tree/Levels/level_1.xml"
  local frames
  frames=$(sed -n 's/^# frames //p' "$work/levels/$n/$mode.txt")
  local shots=()
  for f in 60 $((frames / 3)) $((frames / 2)) $((frames * 2 / 3)) $((frames - 5)); do
    shots+=(--shot "$f:$dir/shot-$f.png")
  done
  (cd "$dir/tree" && "$build/quellmark-run" --root "$dir/tree" --frames "$frames" \
    --input "$work/levels/$n/$mode.txt" --audio-log "$dir/audio.txt" --trace "$dir/trace.txt" \
    "${shots[@]}" >"$dir/out" 2>"$dir/err")
  echo "$?" >"$dir/status"
  rm -rf "$dir/tree"
  mkdir -p "$work/$side/$mode"
  mv "$dir" "$work/$side/$mode/$n"
}
export -f play
export a b work

for ((n = first; n <= last; n++)); do
  src="$here/data/Levels/src/level_$n.txt"
  [ -f "$src" ] || continue
  mkdir -p "$work/levels/$n/src"
  cp "$src" "$work/levels/$n/src/level_1.txt"
  "$a/tools/mklevel/mklevel" "$work/levels/$n/src" "$work/levels/$n" >/dev/null || { echo "level $n: mklevel failed"; continue; }
  for mode in mouse keys; do
    "$a/tools/replay/qmreplay" "$src" "$mode" >"$work/levels/$n/$mode.txt" || echo "level $n: qmreplay $mode failed"
  done
done

for n in $(ls "$work/levels"); do
  for mode in mouse keys; do
    [ -s "$work/levels/$n/$mode.txt" ] || continue
    echo "$n $mode"
  done
done | xargs -P "$jobs" -n 2 bash -c 'play "$0" "$1" a && play "$0" "$1" b'

differ=0
for n in $(ls "$work/levels" | sort -n); do
  for mode in mouse keys; do
    [ -d "$work/a/$mode/$n" ] || continue
    for file in status audio.txt trace.txt out $(cd "$work/a/$mode/$n" && ls shot-*.png 2>/dev/null); do
      if ! cmp -s "$work/a/$mode/$n/$file" "$work/b/$mode/$n/$file"; then
        echo "level $n $mode: $file differs"
        differ=1
      fi
    done
    grep -q "LevelComplete" "$work/a/$mode/$n/audio.txt" || echo "level $n $mode: not completed in $a"
  done
done
if ((differ)); then echo differ; exit 1; fi
echo same
