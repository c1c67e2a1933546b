# Start, 100 frames, quit: exit 0 and the music requested once. However
# the run ends (its last frame, or the window's close message), the
# application shuts down once, between frames.
source "$(dirname "$0")/runner.bash"
run --frames 100 --audio-log "$WORK/audio.txt" --trace "$WORK/trace.txt"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/err")"
plays=$(grep -c " play 0 .*music\.ogg$" "$WORK/audio.txt")
[ "$plays" -eq 1 ] || fail "music requested $plays times"
grep -q "^[0-9]* screen MAIN$" "$WORK/trace.txt" || fail "the main menu was not built"
shutdowns=$(grep -c " shutdown$" "$WORK/trace.txt")
[ "$shutdowns" -eq 1 ] || fail "last frame: $shutdowns shutdowns"

# The close message, on each kind of graphic device.
for device in 1 2 3; do
  echo "60 close" >"$WORK/close.txt"
  run --device "$device" --frames 300 --input "$WORK/close.txt" --trace "$WORK/trace.txt"
  [ "$STATUS" -eq 0 ] || fail "close, device $device: exit status $STATUS: $(cat "$WORK/err")"
  grep " shutdown$" "$WORK/trace.txt" >"$WORK/shutdowns.txt"
  [ "$(wc -l <"$WORK/shutdowns.txt")" -eq 1 ] ||
    fail "close, device $device: shut down $(wc -l <"$WORK/shutdowns.txt") times: $(tr '\n' ' ' <"$WORK/shutdowns.txt")"
  # No frame runs after it.
  at=$(cut -d ' ' -f 1 "$WORK/shutdowns.txt")
  last=$(tail -n 1 "$WORK/trace.txt" | cut -d ' ' -f 1)
  [ "$last" -eq "$at" ] || fail "close, device $device: frame $last ran after the shutdown in frame $at"
done
echo "ok"
