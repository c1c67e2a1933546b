# Start, 100 frames, quit: exit 0 and the music requested once.
source "$(dirname "$0")/runner.bash"
run --frames 100 --audio-log "$WORK/audio.txt" --trace "$WORK/trace.txt"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/err")"
plays=$(grep -c " play 0 .*music\.ogg$" "$WORK/audio.txt")
[ "$plays" -eq 1 ] || fail "music requested $plays times"
grep -q "^[0-9]* screen MAIN$" "$WORK/trace.txt" || fail "the main menu was not built"
echo "ok"
