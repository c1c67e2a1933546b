# DISPLAY SETUP: Apply with another row restarts the program in the same
# process at the new size and opens DISPLAY SETUP again; OK with a row
# restarts and opens OPTIONS; OK on the stored row, and Cancel, restart
# nothing. The window mode option is never written. Device 3 without an
# accelerated renderer says it draws in software once, not at each restart.
source "$(dirname "$0")/runner.bash"
source "$(dirname "$0")/setup_screens.bash"
copy_tree "$WORK/tree" "Main\\Options\\Display\\Resolution" "800 X 600" "Main\\Options\\Display\\Screen" "false"
opts="$WORK/tree/Options/options.xml"
# Rows: "800 X 600" at 203, "1024 X 768" at 232 (both sizes). At 1024 by
# 768 the bottom buttons move right by 224 and down by 168.
{
  open_setup 216
  click 180 400 232
  click 190 310 568
  echo "300 shot $WORK/display_1024.png"
  click 310 512 203
  click 320 724 736
  echo "420 shot $WORK/options_800.png"
} >"$WORK/input.txt"
run --root "$WORK/tree" --frames 440 --input "$WORK/input.txt" --trace "$WORK/trace.txt"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/err")"
[ "$(png_size "$WORK/display_1024.png")" = "1024x768" ] || fail "Apply did not restart at 1024 by 768"
[ "$(png_size "$WORK/options_800.png")" = "800x600" ] || fail "OK did not restart at 800 by 600"
grep -q "^32[5-9] screen OPTIONS$" <<<"$(grep " screen " "$WORK/trace.txt" | tail -1)" || fail "OK did not open OPTIONS"
grep -q "^3[0-2][0-9] screen DISPLAY SETUP$" "$WORK/trace.txt" && fail "the screen switched before the restart"
[ "$(option_value "$opts" 'Main\Options\Display\Resolution')" = "800 X 600" ] || fail "resolution not stored"
[ "$(option_value "$opts" 'Main\Options\Display\Screen')" = "false" ] || fail "the window mode changed"
# After the restart the keyboard lights the first row and the chosen size
# is the second: the two rows must not look alike.
row_800=$(python3 "$(dirname "$0")/lettering_colour.py" "$WORK/display_1024.png" 430 194 600 214)
row_1024=$(python3 "$(dirname "$0")/lettering_colour.py" "$WORK/display_1024.png" 430 222 600 243)
echo "$row_800 $row_1024" | awk '{ d = 0; for (k = 1; k <= 3; k++) { e = $k - $(k + 4); if (e < 0) e = -e; if (e > d) d = e }
  exit !(d > 40 && $4 > 100 && $8 > 100) }' ||
  fail "the chosen size looks like the lit row: $row_800 against $row_1024"
keep "$WORK/display_1024.png"

# The stored row and OK, then another row and Cancel: no restart (the
# snapshots stay 800 by 600, the screens follow without one).
{
  open_setup 216
  click 180 400 203
  click 190 500 568
  click 220 400 232
  click 230 690 568
  echo "260 shot $WORK/after_cancel.png"
} >"$WORK/input.txt"
run --root "$WORK/tree" --frames 270 --input "$WORK/input.txt" --trace "$WORK/trace.txt"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/err")"
[ "$(png_size "$WORK/after_cancel.png")" = "800x600" ] || fail "a restart changed the size"
grep -q . <<<"$(awk '$2 == "screen" && $1 > 190 && $1 < 230' "$WORK/trace.txt")" && fail "OK on the stored row left the screen"
grep -q "^23[5-9] screen OPTIONS$" <<<"$(grep " screen " "$WORK/trace.txt" | tail -1)" || fail "Cancel did not open OPTIONS"
[ "$(option_value "$opts" 'Main\Options\Display\Resolution')" = "800 X 600" ] || fail "Cancel stored the row"

copy_tree "$WORK/tree3" "Main\\Options\\Display\\Resolution" "800 X 600"
{
  open_setup 216
  click 180 400 232
  click 190 310 568
  click 310 512 203
  click 320 724 736
} >"$WORK/input.txt"
run --root "$WORK/tree3" --device 3 --frames 440 --input "$WORK/input.txt" --trace "$WORK/trace.txt"
[ "$STATUS" -eq 0 ] || fail "device 3: exit status $STATUS: $(cat "$WORK/err")"
[ "$(grep -c " screen OPTIONS$" "$WORK/trace.txt")" -ge 1 ] || fail "device 3: no restart into OPTIONS"
told=$(grep -c "device 3 draws in software" "$WORK/err")
[ "$told" -le 1 ] || fail "device 3: the software fallback was told $told times"
echo "ok"
