# QUIT and then YES end the program with status 0 before its frame limit.
source "$(dirname "$0")/runner.bash"
cat >"$WORK/input.txt" <<'IN'
60 move 400 310
62 press left
64 release left
140 move 400 158
142 press left
144 release left
IN
run --frames 1000 --input "$WORK/input.txt" --trace "$WORK/trace.txt" --stats
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/err")"
grep -q "^[0-9]* screen QUIT$" "$WORK/trace.txt" || fail "the quit question was not shown"
ran=$(awk '$1 == "frames" { print $2 }' "$WORK/out")
[ -n "$ran" ] && [ "$ran" -lt 1000 ] || fail "ran to the frame limit ($ran frames)"
echo "ok"
