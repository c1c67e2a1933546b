# Option values the game cannot use (keys out of range or all the same, a
# resolution not offered, a volume of letters, a switch neither true nor
# false) read as the shipped ones, told once: CONTROLLER SETUP shows the
# shipped key names, level 1 is won by its recorded keys on the odd file,
# and OK writes the shipped values back.
source "$(dirname "$0")/runner.bash"
source "$(dirname "$0")/setup_screens.bash"
REPLAY="${QM_BINARY_DIR}/tools/replay/qmreplay"
T="$WORK/t"
copy_tree "$T" "Main\\Options\\Controller\\Left" "999" "Main\\Options\\Controller\\Right" "-5" \
  "Main\\Options\\Controller\\Up" "30" "Main\\Options\\Controller\\Down" "30" "Main\\Options\\Controller\\Select" "0" \
  "Main\\Options\\Display\\Resolution" "0 X 0" "Main\\Options\\Audio\\SoundVolume" "loud" \
  "Main\\Options\\Audio\\Sound" "maybe"
opts="$T/Options/options.xml"
cp "$opts" "$WORK/odd.xml"
# OK on the notice, CONTROLLER SETUP; its picture, then OK.
{
  click 30 400 351
  open_setup 187
  echo "200 shot $WORK/odd_controller.png"
  click 210 500 568
} >"$WORK/input.txt"
run --root "$T" --frames 260 --input "$WORK/input.txt" --trace "$WORK/trace.txt"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/err")"
[ "$(grep -c "notice OPTIONS CORRECTED" "$WORK/trace.txt")" -eq 1 ] || fail "not told once: $(cat "$WORK/err")"
row="the options $opts hold 7 values the game cannot use: Main\\Options\\Audio\\Sound \"maybe\" (neither true nor false; now \"true\")"
grep -qF "$row" "$WORK/err" || fail "want \"$row\": $(cat "$WORK/err")"
grep -q "^[0-9]* screen CONTROLLER SETUP$" "$WORK/trace.txt" || fail "CONTROLLER SETUP was not opened"
[ "$(png_size "$WORK/odd_controller.png")" = "800x600" ] || fail "the screen is not 800 by 600"
keep "$WORK/odd_controller.png"
for pair in "Controller\\Left 203" "Controller\\Right 205" "Controller\\Up 30" "Controller\\Down 208" \
  "Controller\\Select 57" "Display\\Resolution 800 X 600" "Audio\\SoundVolume 80" "Audio\\Sound true"; do
  want="${pair#* }"
  [ "$(option_value "$opts" "Main\\Options\\${pair%% *}")" = "$want" ] || fail "OK did not write $pair: $(cat "$opts")"
done

# Level 1 by its recorded keys on the odd file (Up 30 kept, the others
# shipped): Up is played as A.
cp "$WORK/odd.xml" "$opts"
"$REPLAY" "$QM_SOURCE_DIR/data/Levels/src/level_1.txt" keys >"$WORK/keys.txt" || fail "qmreplay failed"
frames=$(sed -n 's/^# frames //p' "$WORK/keys.txt")
{ click 30 400 351; sed 's/\(key[a-z]*\) 200$/\1 30/' "$WORK/keys.txt"; } >"$WORK/play.txt"
run --root "$T" --frames "$frames" --input "$WORK/play.txt" --audio-log "$WORK/audio.txt" --trace "$WORK/trace.txt"
[ "$STATUS" -eq 0 ] || fail "keys: exit status $STATUS: $(cat "$WORK/err")"
grep -q "notice OPTIONS CORRECTED" "$WORK/trace.txt" || fail "keys: not told"
grep -q "LevelComplete.track.ogg" "$WORK/audio.txt" || fail "level 1 was not won by its keys"
echo "ok"
