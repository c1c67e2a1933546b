# A keyed picture saved in other forms draws as the 24-bit one does, with
# every device kind, and the game goes on drawing it: 16 bits a pixel (5-6-5,
# whose conversion sets the bits above the colour), 32 bits with the fourth
# byte set, and a palette of 8 bits. The title bar's close button is drawn
# at every frame of the main menu; a picture whose runs were looked for
# without end stopped the game at its second keyed copy.
source "$(dirname "$0")/runner.bash"
RUN_LIMIT=60
PNGDIFF="${QM_BINARY_DIR}/tools/pngdiff/pngdiff"
BUTTON="XForm/Default/XTitleBar/XCloseButton_unactive.bmp"
printf '20 move 400 300\n60 move 600 200\n' >"$WORK/input.txt"
for kind in 1 2 3; do
  copy_tree "$WORK/tree_$kind"
  run --root "$WORK/tree_$kind" --device "$kind" --frames 100 --input "$WORK/input.txt" --shot "90:$WORK/menu_$kind.png"
  [ "$STATUS" -eq 0 ] || fail "device $kind, 24 bits: exit status $STATUS: $(cat "$WORK/err")"
  for form in 565 32 8; do
    tree="$WORK/tree_${kind}_$form"
    copy_tree "$tree"
    python3 "$(dirname "$0")/bmp_forms.py" "$TREE/$BUTTON" "$tree/$BUTTON" "$form" || fail "$form: no picture"
    run --root "$tree" --device "$kind" --frames 100 --input "$WORK/input.txt" --shot "90:$WORK/menu_${kind}_$form.png" \
      --trace "$WORK/trace_${kind}_$form.txt"
    [ "$STATUS" -eq 0 ] || fail "device $kind, $form: exit status $STATUS: $(cat "$WORK/err")"
    last=$(awk 'END { print $1 }' "$WORK/trace_${kind}_$form.txt")
    [ "${last:-0}" -ge 99 ] || fail "device $kind, $form: the trace ends at frame ${last:-0}"
    # 5-6-5 rounds each channel by up to 7; the key (black) stays exact.
    "$PNGDIFF" "$WORK/menu_${kind}_$form.png" "$WORK/menu_$kind.png" 8 0 >"$WORK/diff" ||
      fail "device $kind, $form: $(cat "$WORK/diff")"
  done
done
echo "ok"
