# AUDIO SETUP: stepping a bar and switching music off change nothing until
# Apply; Apply stores the four options and silences the music (audio log);
# OK returns to OPTIONS; Cancel leaves the options file as it was; a
# failed save keeps what the player set.
source "$(dirname "$0")/runner.bash"
source "$(dirname "$0")/setup_screens.bash"
copy_tree "$WORK/tree" "Main\\Options\\Audio\\Sound" "true" "Main\\Options\\Audio\\Music" "true" \
  "Main\\Options\\Audio\\SoundVolume" "80" "Main\\Options\\Audio\\MusicVolume" "60"
opts="$WORK/tree/Options/options.xml"
# The box is centred: sound "<" at (196, 194), music ">" at (604, 344),
# the music switch at (300, 282); APPLY, OK and BACK along the bottom.
{
  open_setup 158
  click 180 196 194
  click 186 196 194
  click 192 604 344
  click 200 300 282
  echo "210 shot $WORK/audio_changed.png"
  click 220 310 568
  click 260 500 568
} >"$WORK/input.txt"
run --root "$WORK/tree" --frames 300 --input "$WORK/input.txt" --trace "$WORK/trace.txt" \
  --audio-log "$WORK/audio.txt"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/err")"
grep -q "^[0-9]* screen AUDIO SETUP$" "$WORK/trace.txt" || fail "AUDIO SETUP was not opened"
# Nothing is heard before Apply (frame 225): only start-up's requests.
grep -q . <<<"$(awk '$1 > 0 && $1 < 225' "$WORK/audio.txt")" && fail "audio changed before Apply: $(cat "$WORK/audio.txt")"
grep -q "^22[5-9] volume 0 0$" "$WORK/audio.txt" || fail "Apply did not silence the music: $(cat "$WORK/audio.txt")"
grep -q "^22[5-9] play" "$WORK/audio.txt" && fail "Apply with music off played: $(cat "$WORK/audio.txt")"
[ "$(option_value "$opts" 'Main\Options\Audio\SoundVolume')" = "60" ] || fail "sound volume not 60"
[ "$(option_value "$opts" 'Main\Options\Audio\MusicVolume')" = "70" ] || fail "music volume not 70"
[ "$(option_value "$opts" 'Main\Options\Audio\Music')" = "false" ] || fail "music still on"
[ "$(option_value "$opts" 'Main\Options\Audio\Sound')" = "true" ] || fail "sound switched"
grep -q "^26[5-9] screen OPTIONS$" <<<"$(grep " screen " "$WORK/trace.txt" | tail -1)" || fail "OK did not return to OPTIONS"
keep "$WORK/audio_changed.png"

# Music on again through the screen: Apply starts the track. (The switch
# flipped and APPLY, kept for a second run below.)
{
  open_setup 158
  click 200 300 282
  click 220 310 568
} >"$WORK/switch_music.txt"
run --root "$WORK/tree" --frames 240 --input "$WORK/switch_music.txt" --audio-log "$WORK/audio.txt"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/err")"
grep -q "^0 play 0 " "$WORK/audio.txt" && fail "the music played while off: $(cat "$WORK/audio.txt")"
grep -q "^22[5-9] play 0 .*music.ogg$" "$WORK/audio.txt" || fail "Apply did not start the music: $(cat "$WORK/audio.txt")"

# A failed save keeps the player's change for the session: with a folder
# where the options file should be (nothing writes over it, root
# included), music switched off and APPLY tell that nothing was saved,
# and the music stays silent.
copy_tree "$WORK/unsaved"
rm "$WORK/unsaved/Options/options.xml" && mkdir -p "$WORK/unsaved/Options/options.xml/in_the_way"
run --root "$WORK/unsaved" --frames 240 --input "$WORK/switch_music.txt" --audio-log "$WORK/audio.txt"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/err")"
grep -q "options could not be saved" "$WORK/err" || fail "the failed save was not told: $(cat "$WORK/err")"
grep -q "^22[5-9] volume 0 0$" "$WORK/audio.txt" || fail "Apply did not silence the music: $(cat "$WORK/audio.txt")"
grep -q "^22[5-9] play" "$WORK/audio.txt" && fail "a failed save started the music again: $(cat "$WORK/audio.txt")"

# Cancel: every change dropped, the file untouched.
cp "$opts" "$WORK/before.xml"
{
  open_setup 158
  click 180 604 194
  click 200 300 142
  click 220 690 568
} >"$WORK/input.txt"
run --root "$WORK/tree" --frames 260 --input "$WORK/input.txt" --trace "$WORK/trace.txt"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/err")"
cmp -s "$opts" "$WORK/before.xml" || fail "Cancel changed the options file"
grep -q "^22[5-9] screen OPTIONS$" "$WORK/trace.txt" || fail "Cancel did not return to OPTIONS"

# Tab walks over the check boxes and step buttons to APPLY, OK and BACK,
# and from BACK round to the list.
{
  open_setup 158
  echo "175 move 20 300"
  for i in 0 1 2 3 4 5 6 7 8 9; do key $((190 + i * 6)) 15; done
} >"$WORK/input.txt"
run --root "$WORK/tree" --frames 260 --input "$WORK/input.txt" --trace "$WORK/trace.txt"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/err")"
for control in MusicRightButton ApplyButton OKButton CancelButtton MenuList; do
  grep -q "^2[0-4][0-9] $control 4$" "$WORK/trace.txt" || fail "Tab did not reach $control"
done
echo "ok"
