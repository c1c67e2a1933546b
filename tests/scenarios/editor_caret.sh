# One caret at a time in the editor: Create gives the first field the
# keys, the pointer then rests on two other fields in turn (each takes
# the keys), a piece is placed on the board and X is typed. Exactly one
# field shows a caret and none a selection, and the X stands in that
# field: the last one the pointer rested on. The shots are read in the
# six fields' rectangles (three shots half a blink apart, so a blinking
# caret shows in at least one) and kept for a person to look at.
# Then every frame is read (the runner's --trace-carets): a drag from the
# board across the time field and away leaves no caret there, and in
# random editor runs no frame shows two carets.
source "$(dirname "$0")/runner.bash"
HERE="$(cd "$(dirname "$0")" && pwd)"
click() { echo "$1 move $2 $3"; echo "$(($1 + 1)) press left"; echo "$(($1 + 3)) release left"; }
X=45
# name, time, gravitation, check value, width, height
fields="6,525,81,546 6,550,81,571 100,525,200,546 100,550,200,571 6,575,81,596 100,575,200,596"
{
  click 30 400 282                      # EDITOR
  click 60 256 595                      # Create
  click 70 527 91                       # the second sphere
  echo "90 move 43 560"                 # the time field
  echo "100 move 150 585"               # the height field
  click 105 143 312                     # square (3,4)
  echo "115 move 300 400"
  echo "118 shot $WORK/caret_before.png"
  echo "120 keydown $X"; echo "121 keyup $X"
  for f in 130 155 180; do echo "$f shot $WORK/caret_$f.png"; done
} >"$WORK/input.txt"
run --frames 185 --input "$WORK/input.txt" --trace "$WORK/trace.txt"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/err")"
grep -q "^[0-9]* screen EDITOR$" "$WORK/trace.txt" || fail "no EDITOR"

# Per shot: the red of the caret, the light blue of the selection and the
# near black of the letters, in each field.
colours() { python3 "$HERE/png_colours.py" "$1" 255,0,0,60 168,217,247,30 0,0,0,90 -- $fields; }
carets=(0 0 0 0 0 0)
for f in 130 155 180; do
  { read -r -a red; read -r -a blue; read -r -a dark; } < <(colours "$WORK/caret_$f.png")
  for i in 0 1 2 3 4 5; do
    carets[i]=$((carets[i] + red[i]))
    [ "${blue[i]}" -eq 0 ] || fail "field $((i + 1)) shows a selection at frame $f"
  done
done
shown=""
for i in 0 1 2 3 4 5; do [ "${carets[i]}" -gt 0 ] && shown="$shown $((i + 1))"; done
[ "$shown" = " 6" ] || fail "carets shown in fields:$shown (expected only the height field, 6)"
{ read -r _; read -r _; read -r -a before; } < <(colours "$WORK/caret_before.png")
grew=""
for i in 0 1 2 3 4 5; do [ "${dark[i]}" -gt "${before[i]}" ] && grew="$grew $((i + 1))"; done
[ "$grew" = " 6" ] || fail "the X went into fields:$grew (expected the height field, 6)"
keep "$WORK/caret_before.png" "$WORK/caret_130.png" "$WORK/caret_180.png"

# The fields that show a caret in the most crowded frame of a caret trace.
most_carets() { awk '$2 == "carets" && NF - 2 > n { n = NF - 2; line = $0 } END { print n + 0, line }' "$1"; }

# Press on the board, over the time field and away with the button held,
# release, type X.
{
  click 30 400 282                      # EDITOR
  click 60 256 595                      # Create
  echo "80 move 143 312"; echo "82 press left"
  echo "86 move 100 400"; echo "90 move 43 560"; echo "96 move 60 562"; echo "100 move 300 400"
  echo "104 release left"
  echo "110 keydown $X"; echo "111 keyup $X"
} >"$WORK/drag.txt"
run --frames 220 --input "$WORK/drag.txt" --trace "$WORK/drag_trace.txt" --trace-carets
[ "$STATUS" -eq 0 ] || fail "drag: exit status $STATUS: $(cat "$WORK/err")"
grep -q "^[0-9]* carets .*6,550" "$WORK/drag_trace.txt" &&
  fail "a drag across the time field left a caret in it: $(grep carets "$WORK/drag_trace.txt" | tr '\n' ';')"
read -r n line < <(most_carets "$WORK/drag_trace.txt")
[ "$n" -eq 1 ] || fail "drag: $n carets at once ($line)"

# Random pointer moves, presses and keys in the editor, kept off BACK and
# the title bar's buttons; Escape is left out.
for seed in 5 42 2026; do
  { click 30 400 282
    awk -v n=3000 -v seed="$seed" -f "$HERE/../../tools/random-input.awk" |
      awk '$1 < 40 { next }
           $2 == "move" { if ($4 < 30) $4 += 30; if ($3 >= 590 && $4 >= 500) $3 -= 300 }
           ($2 == "keydown" || $2 == "keyup") && $3 == 1 { next }
           { print }'
  } >"$WORK/random.txt"
  rm -rf "$WORK/random_tree"
  copy_tree "$WORK/random_tree"
  run --root "$WORK/random_tree" --frames 3000 --input "$WORK/random.txt" --trace "$WORK/random_trace.txt" --trace-carets
  [ "$STATUS" -eq 0 ] || fail "seed $seed: exit status $STATUS: $(tail -n 5 "$WORK/err")"
  grep -q "^[0-9]* screen EDITOR$" "$WORK/random_trace.txt" || fail "seed $seed: no EDITOR"
  grep -q "^[0-9]* carets [0-9]" "$WORK/random_trace.txt" || fail "seed $seed: no caret was ever shown"
  read -r n line < <(most_carets "$WORK/random_trace.txt")
  [ "$n" -le 1 ] || fail "seed $seed: $n carets at once ($line)"
done
echo "ok"
