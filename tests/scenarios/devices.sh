# Each graphic device kind starts and exits cleanly.
source "$(dirname "$0")/runner.bash"
for kind in 1 2 3; do
  run --device "$kind" --frames 40 --shot "35:$WORK/device_$kind.png"
  [ "$STATUS" -eq 0 ] || fail "device $kind: exit status $STATUS: $(cat "$WORK/err")"
  [ -s "$WORK/device_$kind.png" ] || fail "device $kind: no snapshot"
done
echo "ok"
