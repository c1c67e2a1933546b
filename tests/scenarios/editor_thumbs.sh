# Scroll-bar thumbs dragged past their track's ends with the pointer off
# the bar: each frame equals a full repaint (run's repaint check), so the
# thumb held at its end is drawn there. The tool column's bar of the 10 x 10
# board, dragged down; then, on a 25 x 25 board, its vertical bar dragged
# down and up past the top, and its horizontal bar past the right end.
source "$(dirname "$0")/runner.bash"

# Frame by frame: click X Y at F (press at F, release at F+2).
click() { echo "$1 move $2 $3"; echo "$(($1 + 1)) press left"; echo "$(($1 + 3)) release left"; }
# Keys from F on, one key per two frames (keys act on release).
keys() {
  local f="$1"; shift
  for code in "$@"; do echo "$f keydown $code"; echo "$((f + 1)) keyup $code"; f=$((f + 2)); done
}
# A drag from X Y at F through the points that follow, four frames apart.
drag() {
  local f="$1"; echo "$f move $2 $3"; echo "$((f + 2)) press left"; shift 3
  while [ $# -ge 2 ]; do f=$((f + 4)); echo "$f move $1 $2"; shift 2; done
  echo "$((f + 4)) release left"
}
END=207 BACKSPACE=14 TWO=3 FIVE=6

copy_tree "$WORK/tree"
{
  click 30 400 282                      # EDITOR
  click 60 256 595                      # Create 10 x 10
  drag 100 591 160 300 505              # the tool column's thumb, off the bar
  click 130 43 582                      # width and height 25
  keys 136 $END $BACKSPACE $BACKSPACE $TWO $FIVE
  click 150 150 582
  keys 156 $END $BACKSPACE $BACKSPACE $TWO $FIVE
  click 170 256 595                     # Create 25 x 25
  echo "200 shot $WORK/board.png"
  drag 210 591 178 591 300 591 350 300 20 # the board's thumb down, then past the top
  drag 240 31 510 200 510 780 300       # the horizontal thumb past the right end
} >"$WORK/input.txt"
run --root "$WORK/tree" --frames 270 --input "$WORK/input.txt" --trace "$WORK/trace.txt"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/err")"
grep -q "^[0-9]* screen EDITOR$" "$WORK/trace.txt" || fail "EDITOR was not opened: $(grep screen "$WORK/trace.txt")"
# The 25 x 25 board has its horizontal bar, the thumb at the left.
thumb="$(python3 "$(dirname "$0")/png_colours.py" "$WORK/board.png" 134,144,173,30 -- 24,505,38,516)"
[ "$thumb" -gt 30 ] || fail "no horizontal thumb on the 25 x 25 board: $thumb"
keep "$WORK/board.png"
