# Minimising silences music and effects; restoring sets the option volumes
# (music 60, effects 80 in the default options).
source "$(dirname "$0")/runner.bash"
printf '30 minimize\n50 restore\n' >"$WORK/input.txt"
run --frames 80 --input "$WORK/input.txt" --audio-log "$WORK/audio.txt"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/err")"
grep -q "volume 0 0$" <<<"$(awk '$1 >= 30 && $1 < 50 && $2 == "volume"' "$WORK/audio.txt")" || fail "music not silenced"
grep -q "volume 0 60$" <<<"$(awk '$1 >= 50 && $2 == "volume"' "$WORK/audio.txt")" || fail "music volume not restored"

# The desktop's own minimise button (second from the right on the title
# bar) minimises the window the same way.
printf '30 move 763 10\n32 press left\n34 release left\n' >"$WORK/input.txt"
run --frames 60 --input "$WORK/input.txt" --audio-log "$WORK/audio.txt"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/err")"
grep -q "volume 0 0$" <<<"$(awk '$1 >= 30 && $2 == "volume"' "$WORK/audio.txt")" || fail "the title bar's minimise button did not minimise"
# Music switched off on AUDIO SETUP (switch at (300, 282), APPLY at
# (310, 568)) stays off through a minimise and restore.
source "$(dirname "$0")/setup_screens.bash"
copy_tree "$WORK/tree" "Main\\Options\\Audio\\Music" "true"
{
  open_setup 158
  click 200 300 282
  click 220 310 568
  echo "240 minimize"
  echo "260 restore"
} >"$WORK/input.txt"
run --root "$WORK/tree" --frames 280 --input "$WORK/input.txt" --audio-log "$WORK/audio.txt"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/err")"
grep -q "^22[5-9] volume 0 0$" "$WORK/audio.txt" || fail "Apply did not silence the music: $(cat "$WORK/audio.txt")"
grep -q . <<<"$(awk '$1 >= 260 && $2 == "volume" && $3 == 0 && $4 != 0' "$WORK/audio.txt")" &&
  fail "music switched off came back on restore: $(cat "$WORK/audio.txt")"
echo "ok"
