# Two games on one data tree: while one runs, a second start on the same
# tree says so in one line and ends without touching the saved files; a
# game on another tree starts as usual, and once the first has ended a
# new start on its tree works.
source "$(dirname "$0")/runner.bash"
copy_tree "$WORK/tree"
copy_tree "$WORK/other"
sums() { (cd "$1" && find Options HighScore -type f | sort | xargs md5sum); }

"$RUN" --root "$WORK/tree" --real-time --frames 100000 --trace "$WORK/first.trace" >"$WORK/first.out" 2>"$WORK/first.err" &
first=$!
trap 'kill "$first" 2>/dev/null; wait 2>/dev/null; rm -rf "$WORK"' EXIT
wait_until 180 grep -q " screen MAIN$" "$WORK/first.trace" ||
  fail "the first game did not start: $(cat "$WORK/first.err")"
before="$(sums "$WORK/tree")"

run --root "$WORK/tree" --frames 60
[ "$STATUS" -ne 0 ] || fail "a second game on the same tree started"
[ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "second game: $(cat "$WORK/err")"
grep -qF "quellmark: another game is running on the data tree $WORK/tree; only one at a time can use it" "$WORK/err" ||
  fail "second game: $(cat "$WORK/err")"
[ "$(sums "$WORK/tree")" = "$before" ] || fail "the refused start changed the saved files"

run --root "$WORK/other" --frames 60
[ "$STATUS" -eq 0 ] || fail "a game on another tree: $(cat "$WORK/err")"

kill "$first"
end_within "$first" 60 "the first game after SIGTERM"
[ "$STATUS" -eq 143 ] || fail "the first game ended with $STATUS after SIGTERM: $(cat "$WORK/first.err")"
run --root "$WORK/tree" --frames 60
[ "$STATUS" -eq 0 ] || fail "after the first game ended: $(cat "$WORK/err")"
echo "ok"
