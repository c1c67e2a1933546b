# The editor while a level loads and after a Save, at 800 by 600:
# level_10 is loaded by name; during the load the time field is clicked
# and 4 and 5 typed, and Save and Create show as off (grey) until the
# load ends; Save then writes level_10 again, no level under the typed
# text. After Create and a Save the check-value field shows the value
# Save wrote. A name wider than its field keeps the caret in sight.
source "$(dirname "$0")/runner.bash"
HERE="$(cd "$(dirname "$0")" && pwd)"
click() { echo "$1 move $2 $3"; echo "$(($1 + 1)) press left"; echo "$(($1 + 3)) release left"; }
keys() {
  local f="$1"; shift
  for code in "$@"; do echo "$f keydown $code"; echo "$((f + 1)) keyup $code"; f=$((f + 2)); done
}
END=207 BACKSPACE=14 SHIFT=42 MINUS=12 L=38 E=18 V=47 W=17 ONE=2 ZERO=11 FOUR=5 FIVE=6
NAME="43 535" TIME="43 560" SAVE="231 550" LOAD="281 550" CREATE="256 595" YES="293 351"
# Rectangles: Save, Create, the check-value field, the name field.
SAVE_RECT="210,530,252,572" CREATE_RECT="210,582,302,598" CHECK_RECT="100,550,200,571" NAME_RECT="6,525,81,546"
grey() { python3 "$HERE/png_colours.py" "$1" 80,80,80,6 -- $SAVE_RECT $CREATE_RECT; }

copy_tree "$WORK/tree"
touch "$WORK/before"
{
  click 30 400 282                      # EDITOR
  click 60 $NAME
  keys 66 $END $BACKSPACE $BACKSPACE $BACKSPACE $BACKSPACE $L $E $V $E $L
  echo "90 keydown $SHIFT"; echo "91 keydown $MINUS"; echo "92 keyup $MINUS"; echo "93 keyup $SHIFT"
  keys 96 $ONE $ZERO
  click 110 $LOAD
  echo "118 shot $WORK/loading.png"
  click 120 $TIME
  keys 130 $FOUR
  keys 140 $FIVE
  echo "290 shot $WORK/loaded.png"
  click 300 $SAVE
  click 310 $YES                        # replace level_10
  echo "320 shot $WORK/saved_10.png"
} >"$WORK/input.txt"
run --root "$WORK/tree" --frames 330 --input "$WORK/input.txt"
[ "$STATUS" -eq 0 ] || fail "load: exit status $STATUS: $(cat "$WORK/err")"
written="$(cd "$WORK/tree" && find Levels -type f -newer "$WORK/before" | sort | tr '\n' ' ')"
[ "$written" = "Levels/level_10.xml " ] || fail "Save after the load wrote: $written (expected Levels/level_10.xml)"
read -r save create < <(grey "$WORK/loading.png")
[ "$save" -gt 100 ] && [ "$create" -gt 100 ] || fail "during the load Save and Create do not look off: $save, $create grey pixels"
read -r save create < <(grey "$WORK/loaded.png")
[ "$save" -eq 0 ] && [ "$create" -eq 0 ] || fail "after the load Save and Create still look off: $save, $create grey pixels"

dark() { python3 "$HERE/png_colours.py" "$1" 0,0,0,90 -- $CHECK_RECT; }
red() { python3 "$HERE/png_colours.py" "$1" 255,0,0,60 -- $NAME_RECT; }
{
  click 30 400 282                      # EDITOR
  click 60 $CREATE
  echo "70 shot $WORK/created.png"
  click 80 $NAME
  keys 86 $END $BACKSPACE $BACKSPACE $BACKSPACE $BACKSPACE $L $E $V $E $L
  click 110 $SAVE
  echo "120 shot $WORK/saved.png"
  click 130 $NAME
  keys 136 $END $W $W $W $W $W $W $W $W $W $W $W $W $W $W $W $W
  for f in 170 195 220; do echo "$f shot $WORK/long_$f.png"; done
} >"$WORK/input.txt"
rm -rf "$WORK/tree"
copy_tree "$WORK/tree"
run --root "$WORK/tree" --frames 225 --input "$WORK/input.txt"
[ "$STATUS" -eq 0 ] || fail "save: exit status $STATUS: $(cat "$WORK/err")"
[ -s "$WORK/tree/Levels/level.xml" ] || fail "Save wrote no Levels/level.xml"
[ "$(dark "$WORK/created.png")" -ne "$(dark "$WORK/saved.png")" ] || fail "after Save the check-value field still shows 1000"
caret=0
for f in 170 195 220; do caret=$((caret + $(red "$WORK/long_$f.png"))); done
[ "$caret" -gt 0 ] || fail "typing a name wider than its field hides the caret"
keep "$WORK/loading.png" "$WORK/saved.png" "$WORK/long_170.png" "$WORK/long_195.png"
echo "ok"
