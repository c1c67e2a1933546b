# A scripted click on the main menu's OPTIONS item switches screens.
source "$(dirname "$0")/runner.bash"
cat >"$WORK/input.txt" <<'IN'
60 move 400 191
62 press left
64 release left
IN
run --frames 120 --input "$WORK/input.txt" --trace "$WORK/trace.txt" --shot "118:$WORK/options.png"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/err")"
grep -q "^[0-9]* screen OPTIONS$" "$WORK/trace.txt" || fail "no switch to OPTIONS: $(cat "$WORK/trace.txt")"
if grep -q " MenuList " "$WORK/trace.txt"; then
  for kind in 1 3 12; do
    grep -q "^[0-9]* MenuList $kind$" "$WORK/trace.txt" || fail "no event $kind on MenuList"
  done
fi
keep "$WORK/options.png"
echo "ok"
