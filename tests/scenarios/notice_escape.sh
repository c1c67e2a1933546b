# A notice closed with Escape hands the keys back to the screen as OK
# does: Enter on the main menu then starts NEW GAME, by either way out.
source "$(dirname "$0")/runner.bash"
for close in 1 28; do
  copy_tree "$WORK/t"
  opts="$WORK/t/Options/options.xml"
  head -c -20 "$opts" >"$WORK/cut" && cp "$WORK/cut" "$opts"
  printf '60 keydown %s\n62 keyup %s\n80 keydown 28\n82 keyup 28\n' "$close" "$close" >"$WORK/keys.txt"
  run --root "$WORK/t" --frames 120 --input "$WORK/keys.txt" --trace "$WORK/trace.txt"
  [ "$STATUS" -eq 0 ] || fail "closed by key $close: exit status $STATUS: $(cat "$WORK/err")"
  grep -q "notice OPTIONS FILE DAMAGED" "$WORK/trace.txt" || fail "no notice: $(grep notice "$WORK/trace.txt")"
  grep -q "^[0-9]* screen NEW GAME$" "$WORK/trace.txt" ||
    fail "closed by key $close: Enter on the main menu did nothing ($(grep screen "$WORK/trace.txt" | tr '\n' ' '))"
  rm -rf "$WORK/t"
done
echo "ok"
