# A main form past its budget by what its records do not show: 40 panels
# of 1 x 1 each with a texture of 2048 x 2048 of its own, and main menus of
# 1,000 and 20,000 items. Each is cut with a line naming the form, the
# player gets the menu at once, and NEW GAME on it starts a game.
source "$(dirname "$0")/runner.bash"
source "$(dirname "$0")/setup_screens.bash"

# The shipped menu, its items' part of the screen to compare with.
input() {
  { echo "30 shot $WORK/$1.png"; click 60 400 130; } >"$WORK/input.txt"
}
# menu_area A.png B.png: the seven shipped items look the same in both.
menu_area() {
  PYTHONPATH="$SCENARIOS" python3 - "$1" "$2" <<'PY'
import sys
from png_reader import read_png
(w1, h1, b1, r1), (w2, h2, b2, r2) = read_png(sys.argv[1]), read_png(sys.argv[2])
same = all(r1[y][200 * b1:600 * b1] == r2[y][200 * b2:600 * b2] for y in range(125, 330))
sys.exit(0 if same else 1)
PY
}
SCENARIOS="$(cd "$(dirname "$0")" && pwd)"
input plain
run --frames 120 --input "$WORK/input.txt" --trace "$WORK/trace.txt"
[ "$STATUS" -eq 0 ] || fail "shipped menu: exit status $STATUS: $(cat "$WORK/err")"

form="Forms/form_MainForm.xml"
past="takes its controls past 12582912 pixels of canvases"
while IFS='|' read -r name what said; do
  t="$WORK/t_$name"
  copy_tree "$t"
  python3 "$SCENARIOS/budget_forms.py" "$t" $what
  input "$name"
  run --root "$t" --frames 120 --input "$WORK/input.txt" --trace "$WORK/trace.txt"
  [ "$STATUS" -eq 0 ] || fail "$name: exit status $STATUS: $(cat "$WORK/err")"
  eval "want=\"$said\""
  grep -qF "quellmark: form file $t/$form: $want" "$WORK/err" || fail "$name: not said: $(cat "$WORK/err")"
  [ "$(grep -c "form file" "$WORK/err")" -eq 1 ] || fail "$name: more than one line: $(cat "$WORK/err")"
  grep -q "^[0-9]* screen MAIN$" "$WORK/trace.txt" || fail "$name: no main menu: $(grep screen "$WORK/trace.txt")"
  grep -q "^[0-9]* screen NEW GAME$" "$WORK/trace.txt" || fail "$name: NEW GAME did not start a game: $(grep screen "$WORK/trace.txt")"
  menu_area "$WORK/plain.png" "$WORK/$name.png" || fail "$name: the menu's items do not show as the shipped ones"
  keep "$WORK/$name.png"
done <<'CASES'
textures|textures|Big2 $past with the picture $t/Textures/big/t2.png (2048 x 2048); the rest of the form is left out
menu1000|menu 1000|MenuList $past with its items from ITEM 215 on (786 of 1000); the rest of the form is left out
menu20000|menu 20000|MenuList $past with its items from ITEM 215 on (19786 of 20000); the rest of the form is left out
CASES
echo "ok"
