# The main menu lights the item whose letters lie nearest the pointer: a
# pointer three rows above or below an item's lettering (in the gap between
# two lines) lights that item, at 800 by 600 and 1024 by 768.
source "$(dirname "$0")/runner.bash"
here="$(dirname "$0")"
for size in "800 X 600" "1024 X 768"; do
  tag="${size// X /x}"
  copy_tree "$WORK/tree_$tag" "Main\\Options\\Display\\Resolution" "$size"
  if [ "$tag" = "800x600" ]; then left=300; right=500; x=210; else left=412; right=612; x=322; fi
  run --root "$WORK/tree_$tag" --frames 60 --shot "58:$WORK/rest_$tag.png"
  [ "$STATUS" -eq 0 ] || fail "$size: exit status $STATUS: $(cat "$WORK/err")"
  python3 "$here/menu_lines.py" bands "$WORK/rest_$tag.png" $left $right >"$WORK/bands_$tag.txt"
  [ "$(wc -l <"$WORK/bands_$tag.txt")" -eq 7 ] || fail "$size: not seven lines of lettering: $(cat "$WORK/bands_$tag.txt")"
  : >"$WORK/input_$tag.txt"
  frame=60
  n=0
  while read -r top bottom; do
    for y in $((top - 3)) $((bottom + 3)); do
      echo "$frame move $x $y" >>"$WORK/input_$tag.txt"
      echo "$((frame + 3)) shot $WORK/at_${tag}_$n.png" >>"$WORK/input_$tag.txt"
      echo "$n $y $top $bottom" >>"$WORK/points_$tag.txt"
      frame=$((frame + 5))
      n=$((n + 1))
    done
  done <"$WORK/bands_$tag.txt"
  run --root "$WORK/tree_$tag" --frames $((frame + 5)) --input "$WORK/input_$tag.txt"
  [ "$STATUS" -eq 0 ] || fail "$size: exit status $STATUS: $(cat "$WORK/err")"
  while read -r n y top bottom; do
    python3 "$here/menu_lines.py" lit "$WORK/at_${tag}_$n.png" $left $right "$top" "$bottom" ||
      fail "$size: the pointer at y $y does not light the letters at $top to $bottom"
  done <"$WORK/points_$tag.txt"
  keep "$WORK/at_${tag}_0.png"
done
echo "ok"
