# Random pointer moves, presses, releases and keys over the screens that
# exist end without a crash, and every frame equals a full repaint; several
# seeds from the main menu, each reaching other screens, then a run that
# starts on each screen (fewer frames in the sanitizer build).
source "$(dirname "$0")/runner.bash"
frames=4000
per_screen=1200
if grep -q "__asan_init" "$RUN"; then
  frames=800
  per_screen=300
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

# The clicks that open a screen from the main menu at 800 by 600 (the
# options items at frame 130); its random input starts at frame 200.
click() { printf '%d move %d %d\n%d press left\n%d release left\n' "$1" "$2" "$3" $(($1 + 2)) $(($1 + 4)); }
starts=(
  "NEW GAME|click 60 400 133"
  "LOAD GAME|click 60 400 162"
  "OPTIONS|click 60 400 191"
  "AUDIO SETUP|click 60 400 191; click 130 400 158"
  "CONTROLLER SETUP|click 60 400 191; click 130 400 187"
  "DISPLAY SETUP|click 60 400 191; click 130 400 216"
  "GAME SETUP|click 60 400 191; click 130 400 245"
  "HIGH SCORES|click 60 400 220"
  "HELP|click 60 400 249"
  "EDITOR|click 60 400 282"
  "QUIT|click 60 400 307"
)
seed=1
for start in "${starts[@]}"; do
  screen="${start%%|*}"
  { eval "${start#*|}"
    awk -v n="$per_screen" -v seed="$seed" -f "$(dirname "$0")/../../tools/random-input.awk" | awk '$1 >= 200'
  } >"$WORK/input.txt"
  rm -rf "$WORK/tree"
  copy_tree "$WORK/tree"
  run --root "$WORK/tree" --frames "$per_screen" --input "$WORK/input.txt" --trace "$WORK/trace.txt"
  [ "$STATUS" -eq 0 ] || fail "$screen, seed $seed: exit status $STATUS: $(tail -n 5 "$WORK/err")"
  grep -q "^[0-9]* screen $screen$" "$WORK/trace.txt" || fail "$screen was not reached: $(grep screen "$WORK/trace.txt")"
  seed=$((seed + 1))
done
echo "ok"
