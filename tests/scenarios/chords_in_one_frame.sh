# A chord of the game's keys whose events all fall in one frame acts as
# when they come spread over frames (a slow frame takes them whole).
# Level 1 is played by its recorded keys, ending with Select down, Right
# down, Right up, Select up (the diamond carried onto its collector): as
# recorded, in two frames, and all four in one frame. Each must win.
source "$(dirname "$0")/runner.bash"
REPLAY="${QM_BINARY_DIR}/tools/replay/qmreplay"
RIGHT=205
SELECT=57
"$REPLAY" "$QM_SOURCE_DIR/data/Levels/src/level_1.txt" keys >"$WORK/keys.txt" || fail "qmreplay"
frames=$(awk '$1 == "#" { print $3 }' "$WORK/keys.txt")
grep -v '^#' "$WORK/keys.txt" >"$WORK/recorded.txt"
# The chord's four lines are the last four.
chord=$(tail -4 "$WORK/recorded.txt" | awk '{ printf "%s %s,", $2, $3 }')
[ "$chord" = "keydown $SELECT,keydown $RIGHT,keyup $RIGHT,keyup $SELECT," ] || fail "the recorded keys end otherwise: $chord"
at=$(tail -4 "$WORK/recorded.txt" | sed -n 1p | cut -d' ' -f1)
# The chord's frames: one per event as recorded, two, one.
for spread in "recorded" "0 0 1 1" "0 0 0 0"; do
  input="$WORK/input_${spread// /}.txt"
  if [ "$spread" = recorded ]; then
    cp "$WORK/recorded.txt" "$input"
  else
    read -ra gaps <<<"$spread"
    { head -n -4 "$WORK/recorded.txt"
      i=0
      tail -4 "$WORK/recorded.txt" | while read -r _ verb code; do
        echo "$((at + gaps[i])) $verb $code"; i=$((i + 1))
      done
    } >"$input"
  fi
  audio="$WORK/audio_${spread// /}.txt"
  run --frames "$frames" --input "$input" --audio-log "$audio"
  [ "$STATUS" -eq 0 ] || fail "$spread: exit status $STATUS: $(cat "$WORK/err")"
  grep -q "LevelComplete.track.ogg" "$audio" ||
    fail "the chord in frames $spread (from $at) did not carry the diamond: level 1 not completed"
done
echo "ok"
