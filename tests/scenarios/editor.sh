# The level editor clicked through at 800 by 600 on a copy of the tree:
# EDITOR from the main menu, Create, a colour-2 sphere on square (3,4),
# the name "tedit", Save; a name with dots is refused and writes nothing;
# back to the main menu, in again, Load "tedit" back; and the editor's
# look at 1024 by 768. The snapshots are kept for a person to look at.
source "$(dirname "$0")/runner.bash"

# Frame by frame: click X Y at F (press at F, release at F+2).
click() { echo "$1 move $2 $3"; echo "$(($1 + 1)) press left"; echo "$(($1 + 3)) release left"; }
# Keys from F on, one key per two frames (keys act on release).
keys() {
  local f="$1"; shift
  for code in "$@"; do echo "$f keydown $code"; echo "$((f + 1)) keyup $code"; f=$((f + 2)); done
}
END=207 BACKSPACE=14 T=20 E=18 D=32 I=23 DOT=52 X=45

copy_tree "$WORK/tree"
touch "$WORK/before"
{
  click 30 400 282                      # EDITOR
  click 60 256 595                      # Create 10 x 10
  click 70 527 91                       # the second sphere
  click 80 143 312                      # square (3,4)
  click 90 43 535                       # the name edit
  keys 96 $END $BACKSPACE $BACKSPACE $BACKSPACE $BACKSPACE $T $E $D $I $T
  click 120 231 550                     # Save
  echo "126 shot $WORK/editor_saved.png"
  click 130 43 535
  keys 136 $END $BACKSPACE $BACKSPACE $BACKSPACE $BACKSPACE $BACKSPACE $DOT $DOT $X
  click 160 231 550                     # Save under "..x": refused
  echo "166 shot $WORK/editor_refused.png"
  click 200 700 560                     # BACK, once the lower panel is in
  click 230 400 282                     # EDITOR again
  click 250 43 535
  keys 256 $END $BACKSPACE $BACKSPACE $BACKSPACE $BACKSPACE $T $E $D $I $T
  click 280 281 550                     # Load
  echo "520 shot $WORK/editor_loaded.png"
} >"$WORK/input.txt"
run --root "$WORK/tree" --frames 530 --input "$WORK/input.txt" --trace "$WORK/trace.txt"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/err")"
[ "$(grep -c "^[0-9]* screen EDITOR$" "$WORK/trace.txt")" -eq 2 ] || fail "EDITOR was not opened twice: $(grep screen "$WORK/trace.txt")"
grep -q "^[0-9]* screen MAIN$" "$WORK/trace.txt" || fail "BACK did not return to MAIN"
level="$WORK/tree/Levels/tedit.xml"
[ -s "$level" ] || fail "Save wrote no Levels/tedit.xml"
grep -q 'ID="2" TypeID="4" X="3" Y="4"' "$level" || fail "no colour-2 sphere at (3,4) in $(cat "$level")"
[ "$(grep -c 'TypeID=' "$level")" -eq 100 ] || fail "not 100 rows"
"${QM_BINARY_DIR}/tools/qmdata/qmdata" dump --root "$WORK/tree" "$level" >/dev/null || fail "the saved level does not read"
# Only the saved level (and the picture cache) changed in the tree.
changed="$(cd "$WORK/tree" && find . -type f -newer "$WORK/before" ! -path "./Cache/*" | sort)"
[ "$changed" = "./Levels/tedit.xml" ] || fail "files written besides the level: $changed"
[ -z "$(find "$WORK" -name "*x.xml")" ] || fail "the refused name wrote a file"
keep "$WORK/editor_saved.png" "$WORK/editor_refused.png" "$WORK/editor_loaded.png"

copy_tree "$WORK/tree_1024" "Main\\Options\\Display\\Resolution" "1024 X 768"
{
  click 30 512 366                      # EDITOR (the list is centred on 768)
  click 60 256 695                      # Create
  click 70 527 91
  click 80 143 312
  echo "200 shot $WORK/editor_1024x768.png"
} >"$WORK/input_1024.txt"
run --root "$WORK/tree_1024" --frames 210 --input "$WORK/input_1024.txt" --trace "$WORK/trace_1024.txt"
[ "$STATUS" -eq 0 ] || fail "1024: exit status $STATUS: $(cat "$WORK/err")"
grep -q "^[0-9]* screen EDITOR$" "$WORK/trace_1024.txt" || fail "1024: no EDITOR"
[ "$(png_size "$WORK/editor_1024x768.png")" = "1024x768" ] || fail "1024: snapshot size"
keep "$WORK/editor_1024x768.png"

# After play the editor holds no level: NEW GAME, MAIN MENU, YES, EDITOR,
# the name "level_1", Save is refused and the played level stays whole.
copy_tree "$WORK/tree_played"
MINUS=12 SHIFT=42 ONE=2 L=38 V=47
# The name edit clicked at F, and "level_1" typed into it.
name_level_1() {
  local f="$1"
  click "$f" 43 535
  keys $((f + 6)) $END $BACKSPACE $BACKSPACE $BACKSPACE $BACKSPACE $L $E $V $E $L
  echo "$((f + 30)) keydown $SHIFT"; echo "$((f + 31)) keydown $MINUS"; echo "$((f + 32)) keyup $MINUS"; echo "$((f + 33)) keyup $SHIFT"
  keys $((f + 36)) $ONE
}
{
  click 60 400 130                      # NEW GAME
  click 300 650 553                     # MAIN MENU
  click 340 293 351                     # YES
  click 400 400 282                     # EDITOR
  name_level_1 440
  click 490 231 550                     # Save
  echo "500 shot $WORK/editor_after_play.png"
} >"$WORK/input_played.txt"
cp "$WORK/tree_played/Levels/level_1.xml" "$WORK/level_1_before.xml"
run --root "$WORK/tree_played" --frames 510 --input "$WORK/input_played.txt" --trace "$WORK/trace_played.txt"
[ "$STATUS" -eq 0 ] || fail "after play: exit status $STATUS: $(cat "$WORK/err")"
[ "$(grep " screen " "$WORK/trace_played.txt" | cut -d' ' -f3- | tr '\n' ',')" = "MAIN,NEW GAME,MAIN,EDITOR," ] ||
  fail "after play: screens $(grep " screen " "$WORK/trace_played.txt")"
cmp -s "$WORK/level_1_before.xml" "$WORK/tree_played/Levels/level_1.xml" || fail "Save after play changed level_1: $(cat "$WORK/tree_played/Levels/level_1.xml")"
keep "$WORK/editor_after_play.png"

# A level with a piece out of range: Load says why, on the status line and
# on stderr, naming the file with "/".
copy_tree "$WORK/tree_range"
sed -i 's/ID="1" TypeID="7" X="1" Y="1"/ID="99" TypeID="7" X="1" Y="1"/' "$WORK/tree_range/Levels/level_1.xml"
{
  click 30 400 282                      # EDITOR
  name_level_1 60
  click 110 281 550                     # Load
  echo "300 shot $WORK/editor_out_of_range.png"
} >"$WORK/input_range.txt"
run --root "$WORK/tree_range" --frames 310 --input "$WORK/input_range.txt"
[ "$STATUS" -eq 0 ] || fail "out of range: exit status $STATUS: $(cat "$WORK/err")"
grep -q "^quellmark: the editor cannot read level_1: $WORK/tree_range/Levels/level_1.xml: the .* at 1,1 has the .* 99, not one of" \
  "$WORK/err" || fail "out of range: the reason is not said: $(cat "$WORK/err")"
keep "$WORK/editor_out_of_range.png"
echo "ok"
