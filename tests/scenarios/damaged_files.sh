# Damaged options and high-score files: the program starts, keeps each
# file beside itself untouched, says so once on stderr and on the screen,
# and runs on the shipped defaults.
source "$(dirname "$0")/runner.bash"
copy_tree "$WORK/t"
opts="$WORK/t/Options/options.xml"
head -c -20 "$opts" >"$WORK/cut" && cp "$WORK/cut" "$opts"
printf '<?xml version="1.0" ?><Root><Database Name="HighScore"><Table' >"$WORK/t/HighScore/high_score.xml"
cp "$WORK/t/HighScore/high_score.xml" "$WORK/scores_cut"
run --root "$WORK/t" --frames 80 --trace "$WORK/trace.txt" --shot "70:$WORK/damaged.png"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/err")"
cmp -s "$WORK/cut" "$opts.damaged" || fail "the damaged options were not kept as they were"
cmp -s "$WORK/scores_cut" "$WORK/t/HighScore/high_score.xml.damaged" || fail "the damaged high scores were not kept"
[ "$(grep -c "options file .* does not read" "$WORK/err")" -eq 1 ] || fail "want one options line: $(cat "$WORK/err")"
[ "$(grep -c "high-score file .* does not read" "$WORK/err")" -eq 1 ] || fail "want one high-score line: $(cat "$WORK/err")"
[ "$(png_size "$WORK/damaged.png")" = "800x600" ] || fail "the defaults did not give 800 by 600"
grep -q "notice OPTIONS FILE DAMAGED" "$WORK/trace.txt" || fail "no notice on the screen: $(grep notice "$WORK/trace.txt")"
keep "$WORK/damaged.png"

# Files the program only reads are never moved aside: a damaged settings
# file of device 3 stays as it is, is named, and is named again next time.
copy_tree "$WORK/d3"
d3="$WORK/d3/Options/config3d.xml"
head -c -30 "$d3" >"$WORK/d3_cut" && cp "$WORK/d3_cut" "$d3"
for attempt in 1 2; do
  run --root "$WORK/d3" --device 3 --frames 5
  [ "$STATUS" -ne 0 ] || fail "device 3 started on a damaged settings file"
  grep -q "settings file of device 3, .*/Options/config3d.xml, does not read" "$WORK/err" || fail "the file is not named: $(cat "$WORK/err")"
  cmp -s "$WORK/d3_cut" "$d3" || fail "the damaged settings file was moved or changed"
  [ -z "$(ls "$WORK/d3/Options" | grep damaged)" ] || fail "something was kept aside: $(ls "$WORK/d3/Options")"
done
echo "ok"
