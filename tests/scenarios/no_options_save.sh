# No options to read (both files gone): the game starts with the shipped
# options, and the first save writes them all. OK on the notice, OPTIONS,
# AUDIO SETUP, the music switch, APPLY; then level 1 played by its
# recorded keys must be won. An options file that lacks rows and has no
# defaults beside it is completed and the player told once.
source "$(dirname "$0")/runner.bash"
REPLAY="${QM_BINARY_DIR}/tools/replay/qmreplay"
T="$WORK/t"
copy_tree "$T"
shipped="$(grep -o 'Name="[^"]*" Value="[^"]*"' "$QM_SOURCE_DIR/data/Options/defaults.xml" | sort)"
rm "$T/Options/options.xml" "$T/Options/defaults.xml"
printf '%s\n' '30 move 400 351' '32 press left' '34 release left' '120 move 400 191' '122 press left' \
  '124 release left' '190 move 400 158' '192 press left' '194 release left' '260 move 300 282' '262 press left' \
  '264 release left' '280 move 310 568' '282 press left' '284 release left' >"$WORK/save.txt"
run --root "$T" --frames 360 --input "$WORK/save.txt" --trace "$WORK/trace.txt"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/err")"
grep -q "notice NO OPTIONS CAN BE READ" "$WORK/trace.txt" || fail "the player was not told: $(cat "$WORK/err")"
grep -qF "the game starts with the shipped options" "$WORK/err" || fail "the start is not said: $(cat "$WORK/err")"
[ -f "$T/Options/options.xml" ] || fail "no options were saved: $(cat "$WORK/err")"
# Every shipped row, with the music switched off.
want="$(sed 's/\(Audio\\Music" Value="\)true/\1false/' <<<"$shipped" | sort)"
got="$(grep -o 'Name="[^"]*" Value="[^"]*"' "$T/Options/options.xml" | sort)"
[ "$got" = "$want" ] || fail "the saved options are not the shipped ones (< saved, > shipped):
$(diff <(echo "$got") <(echo "$want"))"

# Level 1 by its recorded keys, on the options saved.
"$REPLAY" "$QM_SOURCE_DIR/data/Levels/src/level_1.txt" keys >"$WORK/keys.txt" || fail "qmreplay failed"
frames=$(sed -n 's/^# frames //p' "$WORK/keys.txt")
run --root "$T" --frames "$frames" --input "$WORK/keys.txt" --audio-log "$WORK/audio.txt"
[ "$STATUS" -eq 0 ] || fail "keys: exit status $STATUS: $(cat "$WORK/err")"
grep -q "LevelComplete.track.ogg" "$WORK/audio.txt" || fail "level 1 was not won by its keys"

# Rows that neither the options nor the defaults give: filled, told once.
copy_tree "$T.lacking"
T="$T.lacking"
rm "$T/Options/defaults.xml"
sed -i '/Controller\\Left\|Audio\\SoundVolume/d' "$T/Options/options.xml"
run --root "$T" --frames 60 --trace "$WORK/trace.txt"
[ "$STATUS" -eq 0 ] || fail "lacking: exit status $STATUS: $(cat "$WORK/err")"
grep -q "notice OPTIONS COMPLETED" "$WORK/trace.txt" || fail "lacking: the player was not told"
row="the options file $T/Options/options.xml and the default options $T/Options/defaults.xml lack 2 options the game needs (Main\\Options\\Audio\\SoundVolume, Main\\Options\\Controller\\Left); they take their shipped values"
[ "$(grep -cF "$row" "$WORK/err")" -eq 1 ] || fail "lacking: want once \"$row\": $(cat "$WORK/err")"
echo "ok"
