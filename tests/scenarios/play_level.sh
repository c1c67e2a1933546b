# The play screen from the main menu: NEW GAME loads level 1 and the keys
# play it (cursor right, down, Select held with right carries the diamond
# onto its collector), the next level follows; the Retry question at
# 1024 by 768; a level of 2 seconds (written by mklevel in a copy of the
# tree) spends the three tries and returns to the main menu. The
# snapshots are kept for a person to look at.
source "$(dirname "$0")/runner.bash"
MKLEVEL="${QM_BINARY_DIR}/tools/mklevel/mklevel"

cat >"$WORK/play.txt" <<'IN'
60 move 400 130
62 press left
64 release left
200 keydown 205
202 keyup 205
206 keydown 208
208 keyup 208
214 keydown 57
216 keydown 205
218 keyup 205
222 keyup 57
190 shot PLAYING
330 shot COMPLETE
650 shot NEXT
IN
sed -i "s|PLAYING|$WORK/play_level1_800x600.png|; s|COMPLETE|$WORK/play_complete_800x600.png|; s|NEXT|$WORK/play_level2_800x600.png|" "$WORK/play.txt"
# A copy: completing a level stores its progress code in the options.
copy_tree "$WORK/tree_800"
run --root "$WORK/tree_800" --frames 700 --input "$WORK/play.txt" --trace "$WORK/trace.txt" --audio-log "$WORK/audio.txt"
[ "$STATUS" -eq 0 ] || fail "play: exit status $STATUS: $(cat "$WORK/err")"
grep -q "^[0-9]* screen NEW GAME$" "$WORK/trace.txt" || fail "NEW GAME was not opened"
grep -q "play 1 .*DiamondComplete.track.ogg" "$WORK/audio.txt" || fail "the diamond did not reach its collector"
grep -q "play 1 .*LevelComplete.track.ogg" "$WORK/audio.txt" || fail "the level was not completed: $(cat "$WORK/audio.txt")"
! grep -q "Over.track.ogg" "$WORK/audio.txt" || fail "a try was spent"
keep "$WORK/play_level1_800x600.png" "$WORK/play_complete_800x600.png" "$WORK/play_level2_800x600.png"

copy_tree "$WORK/tree_1024" "Main\\Options\\Display\\Resolution" "1024 X 768"
cat >"$WORK/retry.txt" <<IN
60 move 512 217
62 press left
64 release left
250 move 150 728
252 press left
254 release left
240 shot $WORK/play_level1_1024x768.png
320 shot $WORK/play_retry_1024x768.png
IN
run --root "$WORK/tree_1024" --frames 330 --input "$WORK/retry.txt" --trace "$WORK/trace.txt"
[ "$STATUS" -eq 0 ] || fail "retry: exit status $STATUS: $(cat "$WORK/err")"
grep -q "^25[0-9] RetryButton 12$" "$WORK/trace.txt" || fail "the Retry button was not clicked"
[ "$(png_size "$WORK/play_retry_1024x768.png")" = "1024x768" ] || fail "the 1024 by 768 snapshot has another size"
keep "$WORK/play_level1_1024x768.png" "$WORK/play_retry_1024x768.png"

copy_tree "$WORK/tree_short"
mkdir -p "$WORK/src"
sed 's/^time .*/time 2/' "$QM_SOURCE_DIR/data/Levels/src/level_1.txt" >"$WORK/src/level_1.txt"
"$MKLEVEL" "$WORK/src" "$WORK/tree_short/Levels" >/dev/null || fail "mklevel could not write the short level"
cat >"$WORK/short.txt" <<IN
60 move 400 130
62 press left
64 release left
900 shot $WORK/play_timeout_800x600.png
1400 shot $WORK/play_gameover_800x600.png
IN
run --root "$WORK/tree_short" --frames 1700 --input "$WORK/short.txt" --trace "$WORK/trace.txt" --audio-log "$WORK/audio.txt"
[ "$STATUS" -eq 0 ] || fail "time-outs: exit status $STATUS: $(cat "$WORK/err")"
[ "$(grep -c "play 1 .*Over.track.ogg" "$WORK/audio.txt")" -eq 3 ] || fail "not three time-outs: $(cat "$WORK/audio.txt")"
grep -q " screen MAIN$" <<<"$(tail -1 "$WORK/trace.txt")" || grep -q "^1[0-9][0-9][0-9] screen MAIN$" "$WORK/trace.txt" ||
  fail "the game did not return to the main menu"
keep "$WORK/play_timeout_800x600.png" "$WORK/play_gameover_800x600.png"
echo "ok"
