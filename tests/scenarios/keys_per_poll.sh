# Keys reach the controls once per keyboard poll, also in frames in which
# the router runs again at once (a piece's move ends in the timers' step,
# or the game step looks under the pointer again). Level 1 is played by
# the keys from its recorded moves with two changes a player makes: the
# last two cursor steps (Right, then Down) are let go one frame apart, and
# an arrow and Select stay held while the carried diamond slides and
# falls onto its collector. The level must complete (a doubled Down takes
# the cursor off the diamond), and the trace must show no frame in which
# one control got the same key event twice.
source "$(dirname "$0")/runner.bash"
REPLAY="${QM_BINARY_DIR}/tools/replay/qmreplay"
LEFT=203
RIGHT=205
DOWN=208
SELECT=57
"$REPLAY" "$QM_SOURCE_DIR/data/Levels/src/level_1.txt" keys >"$WORK/keys.txt" || fail "qmreplay"
frames=$(awk '$1 == "#" { print $3 }' "$WORK/keys.txt")
# The recorded steps end: Right, Down, then Select held with Right.
last_right=$(awk -v k=$RIGHT '$2 == "keydown" && $3 == k { f[++n] = $1 } END { print f[n - 1] }' "$WORK/keys.txt")
select_down=$(awk -v k=$SELECT '$2 == "keydown" && $3 == k { print $1 }' "$WORK/keys.txt")
carry=$(awk -v k=$RIGHT '$2 == "keyup" && $3 == k { f = $1 } END { print f }' "$WORK/keys.txt")
[ -n "$last_right" ] && [ -n "$select_down" ] && [ -n "$carry" ] || fail "the recorded keys are not the expected ones"
held_from=$((carry + 4))
held_to=$((carry + 50))
{ awk -v from="$last_right" -v to="$select_down" -v s=$SELECT \
    '$1 == "#" { next } $1 >= from && $1 < to { next } $2 == "keyup" && $3 == s { next } { print }' "$WORK/keys.txt"
  printf '%s keydown %s\n' "$last_right" $RIGHT "$last_right" $DOWN
  printf '%s keyup %s\n' $((last_right + 2)) $RIGHT $((last_right + 3)) $DOWN
  printf '%s keydown %s\n' "$held_from" $LEFT
  printf '%s keyup %s\n' "$held_to" $SELECT $((held_to + 2)) $LEFT
} | sort -n -s -k1,1 >"$WORK/input.txt"
run --frames "$frames" --input "$WORK/input.txt" --trace "$WORK/trace.txt" --audio-log "$WORK/audio.txt"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/err")"
grep -q "LevelComplete.track.ogg" "$WORK/audio.txt" || fail "the level was not completed: arrows let go one frame apart went astray"
twice=$(awk '$3 == 10 || $3 == 11 { n[$1 " " $2 " " $3]++ } END { for (k in n) if (n[k] > 1) print k " (" n[k] " times)" }' \
  "$WORK/trace.txt" | sort -n | sed -n 1,5p)
[ -z "$twice" ] || fail "a key event reached a control more than once in a frame (frame control kind): $twice"
# A held key still reaches the controls in every frame it is held.
held=$(awk -v from="$held_from" -v to="$held_to" '$3 == 10 && $1 >= from && $1 < to { f[$1] = 1 } END { print length(f) }' \
  "$WORK/trace.txt")
[ "$held" -eq $((held_to - held_from)) ] || fail "the held keys reached the controls in $held of $((held_to - held_from)) frames"
echo "ok"
