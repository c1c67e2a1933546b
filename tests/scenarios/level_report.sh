#!/bin/bash
# The authored levels pass the level tool's checks: each is completed by
# its recorded moves, repeats no other level (equal, mirrored, flipped,
# shifted or recoloured), holds no piece that does not matter, has nothing
# happen before the first move and gives a Time by its difficulty; from
# the second on the greedy player (diamonds dragged only toward their
# collectors) fails and the shortest solution moves more than one piece or
# goes more than one way, and later ones are no walks of plain steps. Every level needs
# each group of its pieces (the shortest solution is longer or gone
# without it), and the first ten each single piece; no piece is inert.
# Past the first ten the aimless player seldom wins, the board holds few
# squares the solution never enters, the parts and the colours depend on
# each other, and every stone, fire, bubble, sphere and teleport end has a
# job (a block or an empty square in its place changes the solution).
# The runnable tree ships the level files without their texts and
# solutions.
set -euo pipefail
report="$(mktemp)"
trap 'rm -f "$report"' EXIT
if ! "$QM_BINARY_DIR/tools/mklevel/mklevel" --report "$QM_SOURCE_DIR/data/Levels/src" >"$report"; then
  grep -B8 "FAILS" "$report" || cat "$report"
  echo "the level report names failing levels" >&2
  exit 1
fi
[ "$(grep -c '^level_[0-9]*:' "$report")" -eq 50 ] || { echo "the report does not cover 50 levels" >&2; exit 1; }
# A normal build searches every level to its end; the sanitizers' build,
# many times slower, stops at a small cap and shows lower bounds.
if ! grep -q '^QM_SANITIZE:BOOL=ON' "$QM_BINARY_DIR/CMakeCache.txt" 2>/dev/null &&
  ! grep -q '^summary: .*, 0 searched only up to the cap' "$report"; then
  grep 'search capped' "$report" >&2
  echo "the report's search stops short of a level's end" >&2
  exit 1
fi
[ ! -e "$QM_TREE_DIR/Levels/src" ] || { echo "the runnable tree ships the level texts" >&2; exit 1; }
for n in $(seq 1 50); do
  [ -s "$QM_TREE_DIR/Levels/level_$n.xml" ] || { echo "the tree lacks level_$n.xml" >&2; exit 1; }
done
sed -n '/^summary:/,$p' "$report"
