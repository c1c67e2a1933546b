# Another run's copy of the suite tree: while SuiteTree.cmake copies the
# tree again and again, a file read through a link to one of its folders
# (as the scratch trees link them) is there at every read.
set -uo pipefail
cmake="${1:?cmake}" script="${2:?SuiteTree.cmake}" tree="${3:?built tree}" data="${4:?data}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
copy() { "$cmake" -DTREE="$tree" -DDATA="$data" -DOUT="$work/suite/tree" -P "$script"; }
copy || { echo "FAIL: the first copy failed"; exit 1; }
ln -s "$work/suite/tree/Forms" "$work/link"
file="$(cd "$work/link" && ls | head -n 1)"
(for _ in 1 2 3; do copy || echo "FAIL: a copy failed"; done) &
copier=$!
missed=0 reads=0
while kill -0 "$copier" 2>/dev/null; do
  reads=$((reads + 1))
  [ -r "$work/link/$file" ] || missed=$((missed + 1))
done
wait "$copier"
[ "$missed" -eq 0 ] || { echo "FAIL: $missed of $reads reads through the link found no file"; exit 1; }
[ "$(ls "$work/suite")" = tree ] || { echo "FAIL: copies left beside the tree: $(ls "$work/suite")"; exit 1; }
echo "ok: $reads reads"
