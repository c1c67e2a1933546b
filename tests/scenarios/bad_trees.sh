# A missing environment.xml fails with a reason; a broken options.xml and
# a missing intro picture still start (at 800 by 600) and draw; a
# background name that is no plain name is refused and the game goes on;
# a tree under a folder whose name holds a backslash is refused in one
# line that names the folder, from --root and from inside the tree.
source "$(dirname "$0")/runner.bash"
copy_tree "$WORK/no_env"
rm "$WORK/no_env/environment.xml"
run --root "$WORK/no_env" --frames 10
[ "$STATUS" -ne 0 ] || fail "a missing environment.xml started"
[ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "want one line on stderr: $(cat "$WORK/err")"
grep -q "environment.xml" "$WORK/err" || fail "the reason does not name environment.xml"

copy_tree "$WORK/bad_options"
printf '<?xml version="1.0" ?><Root><Database' >"$WORK/bad_options/Options/options.xml"
run --root "$WORK/bad_options" --frames 60 --shot "50:$WORK/bad_options.png"
[ "$STATUS" -eq 0 ] || fail "a broken options.xml: exit status $STATUS: $(cat "$WORK/err")"
[ "$(png_size "$WORK/bad_options.png")" = "800x600" ] || fail "a broken options.xml did not start at 800 by 600"

copy_tree "$WORK/no_intro"
rm -f "$WORK/no_intro/Intro/800x600.bmp"
run --root "$WORK/no_intro" --frames 60 --shot "50:$WORK/no_intro.png"
[ "$STATUS" -eq 0 ] || fail "a missing intro: exit status $STATUS: $(cat "$WORK/err")"
[ -s "$WORK/no_intro.png" ] || fail "a missing intro: nothing drawn"
copy_tree "$WORK/bad_background" "Main\\Options\\Game\\Background" "..\\Options\\options"
run --root "$WORK/bad_background" --frames 30
[ "$STATUS" -eq 0 ] || fail "a bad background name: exit status $STATUS: $(cat "$WORK/err")"
grep -q "is not a plain picture name" "$WORK/err" || fail "a bad background name was not refused: $(cat "$WORK/err")"

mkdir -p "$WORK/a\\b"
copy_tree "$WORK/a\\b/tree"
run --root "$WORK/a\\b/tree" --frames 10
[ "$STATUS" -eq 1 ] || fail "a tree under a\\b: exit status $STATUS: $(cat "$WORK/err")"
[ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "a tree under a\\b: want one line: $(cat "$WORK/err")"
grep -qF "the path of the data tree $WORK/a\\b/tree has a folder whose name holds a backslash (\"a\\b\")" "$WORK/err" ||
  fail "a tree under a\\b: the folder is not named: $(cat "$WORK/err")"
(cd "$WORK/a\\b/tree" && "$RUN" --frames 10 >/dev/null 2>"$WORK/err")
[ $? -eq 1 ] && grep -qF '("a\b")' "$WORK/err" || fail "a tree under a\\b, run from inside: $(cat "$WORK/err")"
echo "ok"
