# From the main menu HELP opens page 1; Next walks the five pages and leads
# back to the main menu, Prev on page 1 too; at 800 by 600 and 1024 by 768.
source "$(dirname "$0")/runner.bash"

# walk TREE HELP_X HELP_Y NEXT_X NEXT_Y PREV_X TAG: the main menu's HELP item
# and the page buttons, then one snapshot per page.
walk() {
  local tree="$1" hx="$2" hy="$3" nx="$4" ny="$5" px="$6" tag="$7"
  {
    echo "60 move $hx $hy"; echo "62 press left"; echo "64 release left"
    local frame=150
    # The pointer rests on NEXT: every click after the first comes with
    # no motion since the page changed.
    echo "$((frame - 2)) move $nx $ny"
    for page in 1 2 3 4 5; do
      echo "$frame press left"; echo "$((frame + 2)) release left"
      frame=$((frame + 100))
    done
    # Page 1 again from the main menu, then Prev.
    echo "$((frame)) move $hx $hy"; echo "$((frame + 2)) press left"; echo "$((frame + 4)) release left"
    echo "$((frame + 90)) move $px $ny"; echo "$((frame + 92)) press left"; echo "$((frame + 94)) release left"
  } >"$WORK/walk_$tag.txt"
  local shots=()
  for page in 1 2 3 4 5; do
    shots+=(--shot "$((45 + page * 100)):$WORK/help${page}_$tag.png")
  done
  run --root "$tree" --frames 800 --input "$WORK/walk_$tag.txt" --trace "$WORK/trace_$tag.txt" "${shots[@]}"
  [ "$STATUS" -eq 0 ] || fail "$tag: exit status $STATUS: $(cat "$WORK/err")"
  local screens
  screens="$(grep -o 'screen .*' "$WORK/trace_$tag.txt" | tr '\n' ',')"
  [ "$screens" = "screen MAIN,screen HELP,screen HELP2,screen HELP3,screen HELP4,screen HELP5,screen MAIN,screen HELP,screen MAIN," ] \
    || fail "$tag: screens $screens"
  for page in 1 2 3 4 5; do
    [ "$(png_size "$WORK/help${page}_$tag.png")" = "$tag" ] || fail "$tag: page $page snapshot size"
  done
  keep "$WORK"/help?_"$tag".png
}

copy_tree "$WORK/small"
walk "$WORK/small" 400 249 690 565 110 800x600
# A link on page 4 opens its web address (the headless runner traces it
# instead of starting a browser).
printf '%s\n' "60 move 400 249" "62 press left" "64 release left" \
  "148 move 690 565" "150 press left" "152 release left" "250 press left" "252 release left" \
  "350 press left" "352 release left" "420 move 400 392" "422 press left" "424 release left" \
  >"$WORK/link.txt"
run --root "$WORK/small" --frames 450 --input "$WORK/link.txt" --trace "$WORK/link_trace.txt"
[ "$STATUS" -eq 0 ] || fail "link: exit status $STATUS: $(cat "$WORK/err")"
grep -q "^4[0-9][0-9] open https://example.org/$" "$WORK/link_trace.txt" || fail "the first link of page 4 did not open"
copy_tree "$WORK/large" 'Main\Options\Display\Resolution' "1024 X 768"
walk "$WORK/large" 512 333 914 736 110 1024x768
echo "ok"
