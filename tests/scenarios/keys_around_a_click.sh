# A key let go in the frame of a click acts in the order they came: let go
# before the pointer moves and clicks, it reaches the field that had the
# keys; let go after, the control the pointer gave the keys to. Each case:
# a field takes the keys, a key is held two frames and let go in the frame
# the pointer moves to another field or a button and clicks it; the saved
# level (editor) or the stored name (name entry) tells where the key went.
source "$(dirname "$0")/runner.bash"

click() { echo "$1 move $2 $3"; echo "$(($1 + 1)) press left"; echo "$(($1 + 3)) release left"; }
# The key K held from frame 128, let go in frame 130 before or after the
# pointer's move to X Y and its press there.
around() {
  local order="$1" key="$2" x="$3" y="$4"
  echo "128 keydown $key"
  [ "$order" = before ] && echo "130 keyup $key"
  echo "130 move $x $y"
  echo "130 press left"
  [ "$order" = after ] && echo "130 keyup $key"
  echo "132 release left"
}
NAME_FIELD="43 535" TIME_FIELD="43 560" SAVE="231 545" OK="690 567"
C=46 EIGHT=9
# field with the keys, key, order, where the pointer goes, name and time
# of the saved level.
EDITOR_CASES=(
  "name $EIGHT before time Testab8 180"
  "name $EIGHT after time Testab 1808"
  "name $EIGHT before save Testab8 180"
  "name $EIGHT after save Testab8 180"
  "time $EIGHT before name Test 18"
  "time $EIGHT after name Test8 1"
  "time $EIGHT before save Test 18"
  "time $EIGHT after save Test 18"
)
at() { case "$1" in name) echo "$NAME_FIELD" ;; time) echo "$TIME_FIELD" ;; save) echo "$SAVE" ;; esac; }
for entry in "${EDITOR_CASES[@]}"; do
  read -r field key order target name time <<<"$entry"
  copy_tree "$WORK/tree"
  {
    click 30 400 282 # EDITOR
    click 60 256 583 # Create
    click 100 $(at "$field")
    # Two keys typed before: "ab" in the name, two Backspaces in the time.
    if [ "$field" = name ]; then first=30 second=48; else first=14 second=14; fi
    echo "120 keydown $first"; echo "121 keyup $first"; echo "124 keydown $second"; echo "125 keyup $second"
    around "$order" "$key" $(at "$target")
    [ "$target" = save ] || click 200 $SAVE
  } >"$WORK/editor.txt"
  run --root "$WORK/tree" --frames 260 --input "$WORK/editor.txt"
  [ "$STATUS" -eq 0 ] || fail "$entry: exit status $STATUS: $(cat "$WORK/err")"
  saved="$WORK/tree/Levels/$name.xml"
  [ -s "$saved" ] || fail "$entry: no level $name saved (new: $(cd "$WORK/tree/Levels" && find . -newer "$WORK/editor.txt" -name '*.xml' -printf '%f '))"
  grep -q "Time=\"$time\"" "$saved" || fail "$entry: the level $name has $(grep -o 'Time="[^"]*"' "$saved"), not $time"
  rm -rf "$WORK/tree"
done

# The name entry has one field: the OK button is the other place to click.
REPLAY="${QM_BINARY_DIR}/tools/replay/qmreplay"
"$REPLAY" "${QM_SOURCE_DIR}/data/Levels/src/level_1.txt" mouse >"$WORK/replay.txt" || fail "qmreplay failed"
for order in before after; do
  copy_tree "$WORK/tree_name"
  {
    grep -v '^#' "$WORK/replay.txt"
    click 700 650 553 # MAIN MENU
    click 750 293 351 # YES
    echo "880 keydown 30"; echo "881 keyup 30"; echo "884 keydown 48"; echo "885 keyup 48"
    around "$order" "$C" $OK | awk '{ $1 = $1 + 760; print }'
  } >"$WORK/name.txt"
  run --root "$WORK/tree_name" --frames 960 --input "$WORK/name.txt"
  [ "$STATUS" -eq 0 ] || fail "name entry, $order: exit status $STATUS: $(cat "$WORK/err")"
  scores="$WORK/tree_name/HighScore/high_score.xml"
  grep -q '<Record Name="abc"' "$scores" ||
    fail "name entry, $order: stored $(grep -o '<Record Name="[^"]*"' "$scores" | head -1 | cut -c9-), not abc"
  rm -rf "$WORK/tree_name"
done
echo "ok"
