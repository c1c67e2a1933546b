# OPTIONS opens GAME SETUP; a click previews a background, Apply stores it
# and OK returns to OPTIONS; the next start keeps it. A stored name that
# leads out of the desktop folder is neither shown nor stored again.
source "$(dirname "$0")/runner.bash"
copy_tree "$WORK/tree"
options="$WORK/tree/Options/options.xml"
cat >"$WORK/input.txt" <<'IN'
60 move 400 191
62 press left
64 release left
150 move 400 245
152 press left
154 release left
250 move 160 252
252 press left
254 release left
280 move 160 281
282 press left
284 release left
310 move 110 561
312 press left
314 release left
340 move 160 252
342 press left
344 release left
370 move 400 561
372 press left
374 release left
IN
run --root "$WORK/tree" --frames 420 --input "$WORK/input.txt" --trace "$WORK/trace.txt" \
  --shot "240:$WORK/background_800x600.png" --shot "300:$WORK/background_preview_800x600.png" \
  --shot "335:$WORK/background_applied_800x600.png" --shot "418:$WORK/background_ok_800x600.png"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/err")"
screens="$(grep -o 'screen .*' "$WORK/trace.txt" | tr '\n' ',')"
[ "$screens" = "screen MAIN,screen OPTIONS,screen GAME SETUP,screen OPTIONS," ] || fail "screens $screens"
grep -q 'Name="Main\\Options\\Game\\Background" Value="SKY"' "$options" || fail "SKY not stored: $(grep Background "$options")"

# The next start shows the stored background.
run --root "$WORK/tree" --frames 60 --shot "58:$WORK/background_restart_800x600.png"
[ "$STATUS" -eq 0 ] || fail "restart: exit status $STATUS: $(cat "$WORK/err")"
grep -q "not a plain picture name" "$WORK/err" && fail "restart: $(cat "$WORK/err")"

# At 1024 by 768 the list and the preview take the larger screen.
copy_tree "$WORK/large" 'Main\Options\Display\Resolution' "1024 X 768"
cat >"$WORK/large.txt" <<'IN'
60 move 512 275
62 press left
64 release left
150 move 512 245
152 press left
154 release left
250 move 162 336
252 press left
254 release left
IN
run --root "$WORK/large" --frames 280 --input "$WORK/large.txt" --shot "278:$WORK/background_1024x768.png"
[ "$STATUS" -eq 0 ] || fail "1024: exit status $STATUS: $(cat "$WORK/err")"
[ "$(png_size "$WORK/background_1024x768.png")" = "1024x768" ] || fail "1024: snapshot size"

# A name that would lead out of the desktop folder: Apply stores nothing.
copy_tree "$WORK/unsafe" 'Main\Options\Game\Background' '..\\Options\\options'
before="$(cat "$WORK/unsafe/Options/options.xml")"
head -6 "$WORK/input.txt" >"$WORK/unsafe.txt"
printf '%s\n' "250 move 110 561" "252 press left" "254 release left" >>"$WORK/unsafe.txt"
run --root "$WORK/unsafe" --frames 270 --input "$WORK/unsafe.txt" --shot "268:$WORK/background_unsafe_800x600.png"
[ "$STATUS" -eq 0 ] || fail "unsafe: exit status $STATUS: $(cat "$WORK/err")"
grep -q 'nothing is stored' "$WORK/err" || fail "unsafe: Apply did not refuse: $(cat "$WORK/err")"
[ "$(cat "$WORK/unsafe/Options/options.xml")" = "$before" ] || fail "unsafe: the options file changed"

keep "$WORK"/background_*.png
echo "ok"
