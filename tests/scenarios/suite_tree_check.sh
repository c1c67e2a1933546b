# The suite's last check names, in one line, every file of a tree that
# changed, came or went since the build recorded it, and leaves the
# player's files and the cache out.
set -uo pipefail
SRC="${QM_SOURCE_DIR:?}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
tree="$WORK/tree"
mkdir -p "$tree/Forms" "$tree/Options" "$tree/Cache" "$tree/HighScore"
for f in Forms/a.xml Forms/b.xml gone.txt Options/options.xml; do echo "$f" >"$tree/$f"; done
cmake -DTREE="$tree" -DMANIFEST="$WORK/manifest" -P "$SRC/cmake/TreeManifest.cmake" || fail "no manifest"
check() { bash "$SRC/tests/support/built_tree_unchanged.sh" "$tree" "$WORK/manifest" >"$WORK/out"; }
check || fail "an untouched tree: $(cat "$WORK/out")"

echo player >"$tree/Options/options.xml"
echo scores >"$tree/HighScore/high_score.xml"
echo entry >"$tree/Cache/q.tmp"
check || fail "the player's files counted: $(cat "$WORK/out")"

echo changed >>"$tree/Forms/b.xml"
echo new >"$tree/Forms/c.xml"
rm "$tree/gone.txt"
check && fail "a changed tree passed"
[ "$(wc -l <"$WORK/out")" -eq 1 ] || fail "want one line: $(cat "$WORK/out")"
grep -q ": Forms/b.xml Forms/c.xml (new) gone.txt (gone)$" "$WORK/out" || fail "$(cat "$WORK/out")"
echo "ok"
