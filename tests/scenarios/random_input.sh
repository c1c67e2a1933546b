# Random pointer moves, presses, releases and keys over the screens that
# exist end without a crash, and every frame equals a full repaint; several
# seeds, each reaching other screens (fewer frames in the sanitizer build).
source "$(dirname "$0")/runner.bash"
frames=4000
if grep -q "__asan_init" "$RUN"; then
  frames=800
fi
for seed in 20261215 33 7 101 2024 555; do
  awk -v n="$frames" -v seed="$seed" -f "$(dirname "$0")/../../tools/random-input.awk" >"$WORK/input.txt"
  # A click may answer the quit question: ending early with status 0 passes.
  # Clicks may store options, save levels and scores: a fresh copy each time.
  rm -rf "$WORK/tree"
  copy_tree "$WORK/tree"
  run --root "$WORK/tree" --frames "$frames" --input "$WORK/input.txt"
  [ "$STATUS" -eq 0 ] || fail "seed $seed: exit status $STATUS: $(tail -n 5 "$WORK/err")"
done
echo "ok"
