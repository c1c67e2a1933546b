# Keys typed faster than the frames: presses and releases that come in
# one frame act in the order they came, each with Shift as it stood at its
# own press (Shift let go before the letter keeps the capital, a letter
# pressed before Shift stays lower case), in the editor's name field and in the high-score name
# entry; a Tab among them moves the focus at its place (the keys after it
# go to the next field), an Enter that closes the name entry takes none
# of the keys after it. Each case below is a name typed frame by frame ("|" ends a
# frame; +K presses scan code K, -K releases it); the editor saves a level
# under each, and the name entry stores one name made of several.
source "$(dirname "$0")/runner.bash"

click() { echo "$1 move $2 $3"; echo "$(($1 + 1)) press left"; echo "$(($1 + 3)) release left"; }
# The case's frames from frame F on, one a frame.
frames() {
  local f="$1" keys
  IFS='|' read -ra parts <<<"$2"
  for keys in "${parts[@]}"; do
    for key in $keys; do
      case "$key" in
        +*) echo "$f keydown ${key#+}" ;;
        -*) echo "$f keyup ${key#-}" ;;
      esac
    done
    f=$((f + 1))
  done
}
CTRL=29 A=30 BACKSPACE=14
# name: frames (A 30, B 48, C 46, D 32, L 38, Q 16, Z 44, M 50, Shift 42, minus 12)
CASES=(
  "zq:+44 -44 +16 -16"
  "abc:+30 +48 -30 +46 -48 -46"
  "ba:+30 +48 -48 -30"
  "aa:+30 -30 +30 -30"
  "aB:+30 -30 +42|+48 -48 -42"
  "Ab:+42|+30 -30|-42 +48 -48"
  "C:+42 +46|-42 -46"
  "Q:+42 +16|-16 -42"
  "d:+32 +42 -32 -42"
  "Z:+42 +44 -42 -44"
  "zqmbl_:+44 -44 +16 -16|+50 -50 +48 -48|+38|-38 +42|+12|-12|-42"
  # a, Tab, 7: the 7 goes to the time field (last: the time stays so).
  "a:+30 -30 +15 -15 +8 -8"
)

copy_tree "$WORK/tree"
{
  click 30 400 282 # EDITOR
  click 60 256 583 # Create
  f=100
  for entry in "${CASES[@]}"; do
    click "$f" 43 535 # the name field
    # Ctrl+A and Backspace empty it.
    echo "$((f + 6)) keydown $CTRL"; echo "$((f + 7)) keydown $A"; echo "$((f + 8)) keyup $A"
    echo "$((f + 9)) keyup $CTRL"; echo "$((f + 10)) keydown $BACKSPACE"; echo "$((f + 11)) keyup $BACKSPACE"
    frames $((f + 14)) "${entry#*:}"
    click $((f + 26)) 231 545 # Save
    f=$((f + 40))
  done
} >"$WORK/editor.txt"
run --root "$WORK/tree" --frames $((f + 20)) --input "$WORK/editor.txt" --trace "$WORK/trace.txt"
[ "$STATUS" -eq 0 ] || fail "editor: exit status $STATUS: $(cat "$WORK/err")"
grep -q "^[0-9]* screen EDITOR$" "$WORK/trace.txt" || fail "no EDITOR"
wrong=""
for entry in "${CASES[@]}"; do
  name="${entry%%:*}"
  [ -s "$WORK/tree/Levels/$name.xml" ] || wrong="$wrong $name"
done
saved=$(cd "$WORK/tree/Levels" && find . -maxdepth 1 -newer "$WORK/editor.txt" -name '*.xml' -printf '%f ' | sort)
[ -z "$wrong" ] || fail "the editor saved no level for:$wrong (it saved: $saved)"
# Tab selects the time field's text: the 7 replaced it.
time=$(grep -o 'Time="[0-9]*"' "$WORK/tree/Levels/a.xml")
[ "$time" = 'Time="7"' ] || fail "the level a was saved with $time, not the 7 typed after the Tab"

# The name entry: level 1 won by its recorded moves, MAIN MENU, YES, a
# name and Enter. Each case: the name stored and the frames from 880 on.
REPLAY="${QM_BINARY_DIR}/tools/replay/qmreplay"
"$REPLAY" "${QM_SOURCE_DIR}/data/Levels/src/level_1.txt" mouse >"$WORK/replay.txt" || fail "qmreplay failed"
ENTER="+28||-28"
NAMES=(
  # Two keys in one frame, Shift across frames and released in the frame
  # of a letter.
  "zqaBCa:+44 -44 +16 -16|+30 -30 +42|+48 -48 -42||+42 +46|-42 -46|+30 +42|-30 -42||||$ENTER"
  # Enter, then a letter in its frame: the x reaches no entry.
  "zq:+44 -44 +16 -16||+28 -28 +45 -45"
)
for entry in "${NAMES[@]}"; do
  name="${entry%%:*}"
  copy_tree "$WORK/tree_name"
  {
    grep -v '^#' "$WORK/replay.txt"
    click 700 650 553 # MAIN MENU
    click 750 293 351 # YES
    frames 880 "${entry#*:}"
  } >"$WORK/name.txt"
  run --root "$WORK/tree_name" --frames 940 --input "$WORK/name.txt" --trace "$WORK/trace_name.txt"
  [ "$STATUS" -eq 0 ] || fail "name entry $name: exit status $STATUS: $(cat "$WORK/err")"
  grep -q "^[0-9]* screen NAME FORM$" "$WORK/trace_name.txt" || fail "no name entry: $(grep screen "$WORK/trace_name.txt")"
  scores="$WORK/tree_name/HighScore/high_score.xml"
  grep -q "<Record Name=\"$name\"" "$scores" ||
    fail "the name entry stored $(grep -o '<Record Name="[^"]*"' "$scores" | sed -n 1p | cut -c9-) for \"$name\""
  rm -rf "$WORK/tree_name"
done
echo "ok"
