# A Save over a level that exists asks first, naming it: EDITOR, Create,
# the name "level_3" (the campaign's third level), Save. No keeps the file
# as it was, and so do Return and Escape (the keys start on No); Yes
# replaces it with the empty board; a name without a file saves at once.
source "$(dirname "$0")/runner.bash"

click() { echo "$1 move $2 $3"; echo "$(($1 + 1)) press left"; echo "$(($1 + 3)) release left"; }
keys() {
  local f="$1"; shift
  for code in "$@"; do echo "$f keydown $code"; echo "$((f + 1)) keyup $code"; f=$((f + 2)); done
}
END=207 BACKSPACE=14 E=18 L=38 V=47 MINUS=12 SHIFT=42 THREE=4
# The editor with an empty 10 x 10 board and the name "level_3", Save at 120.
ask() {
  click 30 400 282                      # EDITOR
  click 60 256 595                      # Create
  click 70 43 535                       # the name edit
  keys 76 $END $BACKSPACE $BACKSPACE $BACKSPACE $BACKSPACE $L $E $V $E $L
  echo "100 keydown $SHIFT"; echo "101 keydown $MINUS"; echo "102 keyup $MINUS"; echo "103 keyup $SHIFT"
  keys 106 $THREE
  click 120 231 550                     # Save
}
YES="293 351" NO="505 351"

copy_tree "$WORK/tree"
level="$WORK/tree/Levels/level_3.xml"
cp "$level" "$WORK/level_3_before.xml"
{
  ask
  echo "140 shot $WORK/editor_replace_question.png"
  click 150 $NO
  echo "170 shot $WORK/editor_replace_no.png"
  # A new name, "eve": saved without a question.
  click 180 43 535
  keys 186 $END $BACKSPACE $BACKSPACE $BACKSPACE $BACKSPACE $BACKSPACE $BACKSPACE $BACKSPACE $E $V $E
  click 220 231 550
  echo "240 shot $WORK/editor_replace_new.png"
} >"$WORK/input_no.txt"
run --root "$WORK/tree" --frames 250 --input "$WORK/input_no.txt"
[ "$STATUS" -eq 0 ] || fail "No: exit status $STATUS: $(cat "$WORK/err")"
cmp -s "$WORK/level_3_before.xml" "$level" || fail "No: level_3 was replaced: $(head -c 400 "$level")"
[ -s "$WORK/tree/Levels/eve.xml" ] || fail "a new name was not saved at once"
[ "$(grep -c 'TypeID=' "$WORK/tree/Levels/eve.xml")" -eq 100 ] || fail "eve: not the 100 squares of the board"
# The question names the level; No and the new name say what happened.
cmp -s "$WORK/editor_replace_question.png" "$WORK/editor_replace_no.png" && fail "No left the question shown"

# The keys start on No: Return keeps the file byte for byte, and so does
# Escape.
for key in 28 1; do
  { ask; echo "150 keydown $key"; echo "152 keyup $key"; echo "170 shot $WORK/editor_replace_key_$key.png"; } >"$WORK/input_key.txt"
  run --root "$WORK/tree" --frames 180 --input "$WORK/input_key.txt"
  [ "$STATUS" -eq 0 ] || fail "key $key: exit status $STATUS: $(cat "$WORK/err")"
  cmp -s "$WORK/level_3_before.xml" "$level" || fail "key $key on the question replaced level_3: $(head -c 400 "$level")"
  cmp -s "$WORK/editor_replace_question.png" "$WORK/editor_replace_key_$key.png" && fail "key $key left the question shown"
done

{
  ask
  click 150 $YES
  echo "170 shot $WORK/editor_replace_yes.png"
} >"$WORK/input_yes.txt"
run --root "$WORK/tree" --frames 180 --input "$WORK/input_yes.txt"
[ "$STATUS" -eq 0 ] || fail "Yes: exit status $STATUS: $(cat "$WORK/err")"
cmp -s "$WORK/level_3_before.xml" "$level" && fail "Yes: level_3 was not replaced"
[ "$(grep -c 'TypeID=' "$level")" -eq 100 ] || fail "Yes: not the 100 squares of the empty board: $(head -c 400 "$level")"
"${QM_BINARY_DIR}/tools/qmdata/qmdata" dump --root "$WORK/tree" "$level" >/dev/null || fail "Yes: the saved level does not read"
keep "$WORK/editor_replace_question.png" "$WORK/editor_replace_no.png" "$WORK/editor_replace_new.png" "$WORK/editor_replace_yes.png"
echo "ok"
