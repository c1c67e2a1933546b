# The play screen's questions and its pause box answered by clicks whose
# move and press, or press and release, fall in one frame (and by keys
# pressed and let go in one frame). The board's step routes the input
# itself, so an answer that replaces the board may come from inside it:
# every answer plays on, and afterwards the screens shown and the tries
# are those the answer asks for.
source "$(dirname "$0")/runner.bash"
ENTER=28
PAUSE=197
# NEW GAME, then (at frame 200) the button or key that brings the box up.
start() {
  printf '10 move 400 133\n11 press left\n13 release left\n'
  case "$1" in
    pause) printf '200 keydown %s\n202 keyup %s\n' $PAUSE $PAUSE ;;
    *) printf '200 move %s\n201 press left\n203 release left\n' "$1" ;;
  esac
}
# The answer at frame 240: a click at "X Y", or a key code.
move_press() { printf '240 move %s\n240 press left\n242 release left\n' "$1"; }
press_release() { printf '236 move %s\n240 press left\n240 release left\n' "$1"; }
key_in_one() { printf '240 keydown %s\n240 keyup %s\n' "$1" "$1"; }

RETRY="148 553"
OTHER="400 553"
MAIN_MENU="648 553"
YES="293 352"
NO="505 352"
CLOSE="712 237"
OK="400 352"
# asking | answer | screens shown | the tries after it
cases=(
  "$RETRY|$YES|MAIN/NEW GAME/|2"
  "$RETRY|$NO|MAIN/NEW GAME/|3"
  "$RETRY|$CLOSE|MAIN/NEW GAME/|3"
  "$OTHER|$YES|MAIN/NEW GAME/LOAD GAME/|-"
  "$MAIN_MENU|$YES|MAIN/NEW GAME/MAIN/|-"
  "pause|$OK|MAIN/NEW GAME/|3"
)
# The tries digit, compared with the picture before the question.
tries_region="100 30 180 100"
crop() {
  python3 -c '
import hashlib, sys
sys.path.insert(0, sys.argv[1])
from png_reader import read_png
w, h, bpp, rows = read_png(sys.argv[2])
l, t, r, b = (int(v) for v in sys.argv[3:7])
print(hashlib.md5(b"".join(bytes(rows[y][l * bpp:r * bpp]) for y in range(t, b))).hexdigest())
' "$(dirname "$0")" "$1" $tries_region
}

check_run() {
  local name="$1" screens="$2" tries="$3"
  run --frames 320 --input "$WORK/input.txt" --trace "$WORK/trace.txt" \
    --shot "190:$WORK/before.png" --shot "318:$WORK/after.png"
  [ "$STATUS" -eq 0 ] || fail "$name: exit status $STATUS: $(tail -5 "$WORK/err")"
  shown=$(awk '$2 == "screen" { $1 = ""; $2 = ""; sub(/^  /, ""); print }' "$WORK/trace.txt" | tr '\n' '/')
  [ "$shown" = "$screens" ] || fail "$name: screens $shown, expected $screens"
  [ "$tries" != "-" ] || return 0
  if [ "$(crop "$WORK/before.png")" = "$(crop "$WORK/after.png")" ]; then kept=3; else kept=2; fi
  [ "$kept" = "$tries" ] || fail "$name: tries $kept after the answer, expected $tries"
}

for case in "${cases[@]}"; do
  IFS='|' read -r asking answer screens tries <<<"$case"
  for timing in move_press press_release; do
    { start "$asking"; "$timing" "$answer"; } >"$WORK/input.txt"
    check_run "$asking -> $answer ($timing)" "$screens" "$tries"
  done
done
# Enter answers the box with the button it starts on: YES, and OK.
for case in "$RETRY|MAIN/NEW GAME/|2" "pause|MAIN/NEW GAME/|3"; do
  IFS='|' read -r asking screens tries <<<"$case"
  { start "$asking"; key_in_one $ENTER; } >"$WORK/input.txt"
  check_run "$asking -> Enter" "$screens" "$tries"
done
echo "ok"
