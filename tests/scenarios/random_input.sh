# Random pointer moves, presses, releases and keys over the screens that
# exist end without a crash (fewer frames in the sanitizer build).
source "$(dirname "$0")/runner.bash"
frames=20000
if grep -q "__asan_init" "$RUN"; then
  frames=3000
fi
awk -v n="$frames" 'BEGIN {
  srand(20261215)
  for (f = 2; f < n; f += 1 + int(rand() * 3)) {
    r = rand()
    if (r < 0.5) printf "%d move %d %d\n", f, int(rand() * 800), int(rand() * 600)
    else if (r < 0.7) printf "%d press left\n", f
    else if (r < 0.9) printf "%d release left\n", f
    else if (r < 0.95) printf "%d keydown %d\n", f, 1 + int(rand() * 210)
    else printf "%d keyup %d\n", f, 1 + int(rand() * 210)
  }
}' >"$WORK/input.txt"
# A click may answer the quit question: ending early with status 0 passes.
# Clicks may store options, save levels and scores: a copy of the tree.
copy_tree "$WORK/tree"
run --root "$WORK/tree" --frames "$frames" --input "$WORK/input.txt"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(tail -n 5 "$WORK/err")"
echo "ok"
