# Keys hide the drawn cursor and pointer motion shows it again, however
# small: after a name typed into the high-score entry and Enter, a one-pixel
# move (half of the cursor's two-pixel step) brings the cursor back on the
# main menu. Level 1 is won by its recorded moves, MAIN MENU and YES lead
# to the name entry.
source "$(dirname "$0")/runner.bash"
REPLAY="${QM_BINARY_DIR}/tools/replay/qmreplay"
CURSORS="$(own_tree)/Cursors"
"$REPLAY" "${QM_SOURCE_DIR}/data/Levels/src/level_1.txt" mouse >"$WORK/replay.txt" || fail "qmreplay failed"
grep -v '^#' "$WORK/replay.txt" >"$WORK/input.txt"
cat >>"$WORK/input.txt" <<'IN'
700 move 650 553
702 press left
704 release left
750 move 293 351
752 press left
754 release left
880 move 600 450
900 keydown 30
902 keyup 30
904 keydown 48
906 keyup 48
920 keydown 28
922 keyup 28
960 move 601 450
IN
run --frames 1000 --input "$WORK/input.txt" --trace "$WORK/trace.txt" \
  --shot "950:$WORK/before_move.png" --shot "990:$WORK/after_move.png"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/err")"
grep -q "^75[0-9] screen NAME FORM$" "$WORK/trace.txt" || fail "no name entry: $(grep screen "$WORK/trace.txt")"
grep -q "^92[0-9] screen MAIN$" "$WORK/trace.txt" || fail "Enter did not return to MAIN: $(grep screen "$WORK/trace.txt")"
grep -q 'Value="' "$(own_tree)/HighScore/high_score.xml" || fail "no score stored"
here="$(dirname "$0")"
# The typing hid the cursor; the pointer has not moved since.
python3 "$here/cursor_in_shot.py" "$WORK/before_move.png" "$CURSORS" 600 450 >/dev/null &&
  fail "the cursor shows after the keys, before any motion"
python3 "$here/cursor_in_shot.py" "$WORK/after_move.png" "$CURSORS" 601 450 ||
  fail "no cursor after a one-pixel move on the main menu"
keep "$WORK/after_move.png"
echo "ok"
