# The real program from a tree under a folder whose name holds a space,
# letters beyond ASCII and "#", "?" and "%": the forms, the options and
# the levels read as from any other folder.
source "$(dirname "$0")/runner.bash"
parent="$WORK/My Games é #1 ?%41"
mkdir -p "$parent"
copy_tree "$parent/tree"
run --root "$parent/tree" --frames 60 --trace "$WORK/trace.txt" --shot "50:$WORK/unusual.png"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/err")"
grep -q "^[0-9]* screen MAIN$" "$WORK/trace.txt" || fail "the main menu was not built"
! grep -q "form file\|style sheet\|does not read" "$WORK/err" || fail "a file did not read: $(cat "$WORK/err")"
grep -q "^form_MainForm_get_table_datasets.tmp$" <<<"$(ls "$parent/tree/Cache/")" || fail "the main form was not read: $(ls "$parent/tree/Cache")"
[ ! -e "$parent/tree/Options/options.xml.damaged" ] || fail "the options were taken as damaged"
keep "$WORK/unusual.png"
echo "ok"
