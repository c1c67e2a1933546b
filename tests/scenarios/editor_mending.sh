# The editor writes only what the level reader takes, and mends what it
# can read: in the EDITOR, a Time of 0, nothing, -5 or 100000 saved under
# "level_10" is refused with a word and the file stays as it was, while 45
# is saved; a hand-edited level_1 that lost one
# square's row loads, the square comes back empty, Save writes the whole
# level and the play screen takes it. The snapshots are kept for a person
# to look at.
source "$(dirname "$0")/runner.bash"

click() { echo "$1 move $2 $3"; echo "$(($1 + 1)) press left"; echo "$(($1 + 3)) release left"; }
keys() {
  local f="$1"; shift
  for code in "$@"; do echo "$f keydown $code"; echo "$((f + 1)) keyup $code"; f=$((f + 2)); done
}
END=207 BACKSPACE=14 MINUS=12 SHIFT=42 L=38 E=18 V=47
digit_code() { case "$1" in 0) echo 11 ;; *) echo $(($1 + 1)) ;; esac; }

# EDITOR, Create, then the time edit gets the text from frame 70 on and
# the name edit "level_10"; Save at 140.
save_with_time() {
  click 30 400 282                      # EDITOR
  click 60 256 595                      # Create 10 x 10
  click 66 43 560                       # the time edit
  keys 70 $END $BACKSPACE $BACKSPACE $BACKSPACE $BACKSPACE $BACKSPACE $BACKSPACE
  local f=84 ch
  for ((i = 0; i < ${#1}; i++)); do
    ch="${1:i:1}"
    if [ "$ch" = "-" ]; then keys $f $MINUS; else keys $f "$(digit_code "$ch")"; fi
    f=$((f + 2))
  done
  click 100 43 535                      # the name edit
  keys 106 $END $BACKSPACE $BACKSPACE $BACKSPACE $BACKSPACE $L $E $V $E $L
  echo "126 keydown $SHIFT"; echo "127 keydown $MINUS"; echo "128 keyup $MINUS"; echo "129 keyup $SHIFT"
  keys 132 "$(digit_code 1)" "$(digit_code 0)"
  click 140 231 550                     # Save
}

while IFS='|' read -r name text; do
  t="$WORK/t_$name"
  copy_tree "$t"
  cp "$t/Levels/level_10.xml" "$WORK/level_10_before.xml"
  { save_with_time "$text"; echo "150 shot $WORK/editor_time_$name.png"; } >"$WORK/input.txt"
  run --root "$t" --frames 160 --input "$WORK/input.txt" --trace "$WORK/trace.txt"
  [ "$STATUS" -eq 0 ] || fail "time $name: exit status $STATUS: $(cat "$WORK/err")"
  grep -q "^[0-9]* screen EDITOR$" "$WORK/trace.txt" || fail "time $name: no EDITOR"
  cmp -s "$WORK/level_10_before.xml" "$t/Levels/level_10.xml" ||
    fail "time $name: the level was written: $(grep Time= "$t/Levels/level_10.xml")"
  keep "$WORK/editor_time_$name.png"
done <<'CASES'
zero|0
empty|
negative|-5
too_long|100000
CASES

# A time the reader takes is saved (Yes to replacing level_10), and the
# level still plays.
t="$WORK/t_good"
copy_tree "$t"
{ save_with_time 45; click 150 293 351; echo "160 shot $WORK/editor_time_saved.png"; } >"$WORK/input.txt"
run --root "$t" --frames 170 --input "$WORK/input.txt"
[ "$STATUS" -eq 0 ] || fail "time 45: exit status $STATUS: $(cat "$WORK/err")"
grep -q 'Time="45"' "$t/Levels/level_10.xml" || fail "time 45 not saved: $(grep Time= "$t/Levels/level_10.xml")"
keep "$WORK/editor_time_saved.png"

# A row taken out by hand: the editor loads the rest, gives the square an
# empty cell and saves all 25; the play screen then plays the level. The
# level is level_1 under the editor's first name, "Test".
t="$WORK/t_gap"
copy_tree "$t"
sed '/X="2" Y="2"/d' "$t/Levels/level_1.xml" >"$t/Levels/Test.xml"
[ "$(grep -c 'TypeID=' "$t/Levels/Test.xml")" -eq 24 ] || fail "the fixture lost no row"
{
  click 30 400 282                      # EDITOR
  click 60 281 550                      # Load "Test"
  echo "140 shot $WORK/editor_gap_loaded.png"
  click 150 231 550                     # Save
  click 160 293 351                     # YES, replace "Test"
  echo "170 shot $WORK/editor_gap_saved.png"
} >"$WORK/input.txt"
run --root "$t" --frames 180 --input "$WORK/input.txt"
[ "$STATUS" -eq 0 ] || fail "gap: exit status $STATUS: $(cat "$WORK/err")"
[ "$(grep -c 'TypeID=' "$t/Levels/Test.xml")" -eq 25 ] || fail "gap: the level was not saved whole: $(grep -c TypeID= "$t/Levels/Test.xml") rows"
grep -q 'ID="0" TypeID="0" X="2" Y="2"' "$t/Levels/Test.xml" || fail "gap: square (2,2) is not empty"
keep "$WORK/editor_gap_loaded.png" "$WORK/editor_gap_saved.png"
cp "$t/Levels/Test.xml" "$t/Levels/level_1.xml"
{ click 60 400 130; echo "240 shot $WORK/editor_gap_played.png"; } >"$WORK/input.txt"
run --root "$t" --frames 250 --input "$WORK/input.txt" --trace "$WORK/trace.txt"
[ "$STATUS" -eq 0 ] || fail "gap play: exit status $STATUS: $(cat "$WORK/err")"
grep -q "cannot be played" "$WORK/err" && fail "gap play: the mended level was refused: $(cat "$WORK/err")"
keep "$WORK/editor_gap_played.png"
echo "ok"
