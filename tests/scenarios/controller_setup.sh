# CONTROLLER SETUP: a clicked row waits for a key; Escape and a key that
# another action holds are refused, a named free key is taken; Enter while
# waiting acts as Cancel; OK stores the keys and returns to OPTIONS.
source "$(dirname "$0")/runner.bash"
source "$(dirname "$0")/setup_screens.bash"
copy_tree "$WORK/tree" "Main\\Options\\Controller\\Left" "203" "Main\\Options\\Controller\\Right" "205" \
  "Main\\Options\\Controller\\Select" "57"
opts="$WORK/tree/Options/options.xml"
# Rows from the top: LEFT at 183, RIGHT at 212.
{
  open_setup 187
  click 180 400 183
  key 190 1
  key 196 205
  echo "202 shot $WORK/controller_waiting.png"
  # Apply is off while a row waits.
  click 204 310 568
  key 212 30
  click 220 400 212
  key 228 57
  key 234 50
  echo "240 shot $WORK/controller_taken.png"
  click 250 500 568
} >"$WORK/input.txt"
run --root "$WORK/tree" --frames 280 --input "$WORK/input.txt" --trace "$WORK/trace.txt"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/err")"
grep -q "^[0-9]* screen CONTROLLER SETUP$" "$WORK/trace.txt" || fail "CONTROLLER SETUP was not opened"
grep -q "^25[5-9] screen OPTIONS$" <<<"$(grep " screen " "$WORK/trace.txt" | tail -1)" || fail "OK did not return to OPTIONS"
grep -q "^20[4-9] ApplyButton 12$" "$WORK/trace.txt" && fail "Apply answered while a row waited"
[ "$(option_value "$opts" 'Main\Options\Controller\Left')" = "30" ] || fail "LEFT is not the A key"
[ "$(option_value "$opts" 'Main\Options\Controller\Right')" = "50" ] || fail "RIGHT is not the M key"
[ "$(option_value "$opts" 'Main\Options\Controller\Select')" = "57" ] || fail "SELECT changed"
keep "$WORK/controller_waiting.png" "$WORK/controller_taken.png"

# Enter while a row waits leaves through Cancel: nothing is stored.
cp "$opts" "$WORK/before.xml"
{
  open_setup 187
  click 180 400 183
  key 190 28
} >"$WORK/input.txt"
run --root "$WORK/tree" --frames 220 --input "$WORK/input.txt" --trace "$WORK/trace.txt"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/err")"
grep -q "^19[2-9] screen OPTIONS$" <<<"$(grep " screen " "$WORK/trace.txt" | tail -1)" || fail "Enter did not cancel"
cmp -s "$opts" "$WORK/before.xml" || fail "Enter while waiting changed the options file"

# Two keys released in one frame: the smaller scan code (Z, 44) is taken.
{
  open_setup 187
  click 180 400 183
  printf '190 keydown 50\n190 keydown 44\n192 keyup 50\n192 keyup 44\n'
  click 200 500 568
} >"$WORK/input.txt"
run --root "$WORK/tree" --frames 230 --input "$WORK/input.txt"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/err")"
[ "$(option_value "$opts" 'Main\Options\Controller\Left')" = "44" ] || fail "LEFT is not the smaller of two keys"

# By keys alone on the screen: Enter on the row under the resting pointer
# waits for a key, Down moves to the next row, Tab goes on to APPLY and then
# OK, and Enter on OK stores the keys and returns to OPTIONS.
{
  open_setup 187
  key 190 28
  key 196 46
  key 202 208
  key 208 28
  key 214 47
  key 220 15
  key 226 15
  key 232 28
} >"$WORK/input.txt"
run --root "$WORK/tree" --frames 260 --input "$WORK/input.txt" --trace "$WORK/trace.txt"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/err")"
[ "$(option_value "$opts" 'Main\Options\Controller\Left')" = "46" ] || fail "keys alone: LEFT is not the C key"
[ "$(option_value "$opts" 'Main\Options\Controller\Right')" = "47" ] || fail "keys alone: RIGHT is not the V key"
grep -q "^23[4-9] screen OPTIONS$" <<<"$(grep " screen " "$WORK/trace.txt" | tail -1)" || fail "keys alone: Enter on OK did not leave"

# The same by keys tapped within one frame (press and release before the
# same poll), with the waiting row's key held for twenty frames: each
# press is one step, the held key is taken once, on its release.
tap() { printf '%d keydown %d\n%d keyup %d\n' "$1" "$2" "$1" "$2"; }
{
  open_setup 187
  tap 190 28
  tap 196 46
  tap 202 208
  tap 208 28
  printf '214 keydown 47\n234 keyup 47\n'
  tap 240 15
  tap 246 15
  tap 252 28
} >"$WORK/input.txt"
cp "$WORK/before.xml" "$opts"
run --root "$WORK/tree" --frames 280 --input "$WORK/input.txt" --trace "$WORK/trace.txt"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/err")"
[ "$(option_value "$opts" 'Main\Options\Controller\Left')" = "46" ] || fail "taps: LEFT is not the C key"
[ "$(option_value "$opts" 'Main\Options\Controller\Right')" = "47" ] || fail "taps: RIGHT is not the V key"
grep -q "^25[2-9] screen OPTIONS$" <<<"$(grep " screen " "$WORK/trace.txt" | tail -1)" || fail "taps: Enter on OK did not leave"
echo "ok"
