# The keyboard after the Pause box: closed by Enter or by a click on its
# OK, Pause opens the box again (a level of 3 seconds does not time out
# while the second box stays up, and does once it is closed), and after
# Enter the level is played to its end by the keys (level 1's recorded
# moves, from qmreplay, after the box). A drag of the diamond released
# while the box is up, the box then closed by Enter or by OK: every frame
# of the slide that follows equals a full repaint.
source "$(dirname "$0")/runner.bash"
MKLEVEL="${QM_BINARY_DIR}/tools/mklevel/mklevel"
REPLAY="${QM_BINARY_DIR}/tools/replay/qmreplay"
LEVEL="$QM_SOURCE_DIR/data/Levels/src/level_1.txt"
tap() { printf '%s keydown %s\n%s keyup %s\n' "$1" "$2" "$(($1 + 2))" "$2"; }
click() { printf '%s move %s %s\n%s press left\n%s release left\n' "$1" "$2" "$3" "$(($1 + 2))" "$(($1 + 4))"; }
PAUSE=197
ENTER=28
"$REPLAY" "$LEVEL" keys >"$WORK/keys.txt" || fail "qmreplay"
# The frame at which the level is ready for the keys.
ready=$(awk 'NR == 4 { print $1 }' "$WORK/keys.txt")

# Closing the box: by Enter, or by OK (in the box's middle, 352 down).
close_enter() { tap "$1" $ENTER; }
close_click() { click "$1" 400 352; }

mkdir -p "$WORK/src"
sed 's/^time .*/time 3/' "$LEVEL" >"$WORK/src/level_1.txt"
for close in close_enter close_click; do
  copy_tree "$WORK/short"
  "$MKLEVEL" "$WORK/src" "$WORK/short/Levels" >/dev/null || fail "mklevel could not write the short level"
  { head -3 "$WORK/keys.txt"; tap "$ready" $PAUSE; "$close" $((ready + 20)); tap $((ready + 40)) $PAUSE
    close_enter 800; } >"$WORK/input.txt"
  run --root "$WORK/short" --frames 1000 --input "$WORK/input.txt" --audio-log "$WORK/audio.txt" \
    --shot "$((ready + 60)):$WORK/pause_again_$close.png"
  [ "$STATUS" -eq 0 ] || fail "$close: exit status $STATUS: $(cat "$WORK/err")"
  over=$(awk '/Over.track.ogg/ { print $1; exit }' "$WORK/audio.txt")
  [ -n "$over" ] || fail "$close: the short level never timed out"
  [ "$over" -gt 800 ] || fail "$close: timed out at frame $over: Pause did not open the box again"
done
keep "$WORK/pause_again_close_enter.png"

# Press on level 1's diamond, Pause, move right, release under the box.
"$REPLAY" "$LEVEL" mouse >"$WORK/mouse.txt" || fail "qmreplay"
press=$(awk '$2 == "press" { n++ } n == 2 { print $1; exit }' "$WORK/mouse.txt")
for close in close_enter close_click; do
  { awk -v p="$press" '$1 <= p' "$WORK/mouse.txt"; tap $((press + 4)) $PAUSE
    echo "$((press + 14)) move 260 269"; echo "$((press + 16)) move 275 269"; echo "$((press + 20)) release left"
    "$close" $((press + 34)); } >"$WORK/input.txt"
  copy_tree "$WORK/drag_$close"
  run --root "$WORK/drag_$close" --frames $((press + 100)) --input "$WORK/input.txt"
  [ "$STATUS" -eq 0 ] || fail "drag under the box, $close: exit status $STATUS: $(cat "$WORK/err")"
done

# Enter closes the box, then the recorded moves by the keys.
copy_tree "$WORK/play"
{ head -3 "$WORK/keys.txt"; tap "$ready" $PAUSE; close_enter $((ready + 20))
  awk -v shift=60 'NR > 3 && $1 != "#" { $1 += shift; print }' "$WORK/keys.txt"; } >"$WORK/input.txt"
frames=$(awk '$1 == "#" { print $3 + 60 }' "$WORK/keys.txt")
run --root "$WORK/play" --frames "$frames" --input "$WORK/input.txt" --audio-log "$WORK/audio.txt"
[ "$STATUS" -eq 0 ] || fail "keys: exit status $STATUS: $(cat "$WORK/err")"
grep -q "LevelComplete.track.ogg" "$WORK/audio.txt" || fail "the keys did not play the level after the Pause box"
echo "ok"
