# Frame statistics on the main menu at 1024 by 768 with the pointer
# moving; the figures are printed for the record (speed is judged by the
# benchmarks, not here).
source "$(dirname "$0")/runner.bash"
copy_tree "$WORK/tree" "Main\\Options\\Display\\Resolution" "1024 X 768"
awk 'BEGIN { for (f = 5; f < 600; f++) printf "%d move %d %d\n", f, 100 + (f * 7) % 800, 100 + (f * 3) % 500 }' >"$WORK/input.txt"
run --root "$WORK/tree" --frames 600 --input "$WORK/input.txt" --stats
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/err")"
grep -Eq "^frames 600 work_ms_median [0-9.]+ work_ms_p95 [0-9.]+ work_ms_max [0-9.]+$" "$WORK/out" || fail "no stats line: $(cat "$WORK/out")"
cat "$WORK/out"
echo "ok"
