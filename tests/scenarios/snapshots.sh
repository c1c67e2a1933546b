# The main menu at 800 by 600 and at 1024 by 768 (options changed in a
# copy of the tree); the snapshots are kept for a person to look at.
source "$(dirname "$0")/runner.bash"
for size in "800 X 600" "1024 X 768"; do
  tag="${size// X /x}"
  copy_tree "$WORK/tree_$tag" "Main\\Options\\Display\\Resolution" "$size"
  run --root "$WORK/tree_$tag" --frames 120 --shot "110:$WORK/main_$tag.png"
  [ "$STATUS" -eq 0 ] || fail "$size: exit status $STATUS: $(cat "$WORK/err")"
  [ -s "$WORK/main_$tag.png" ] || fail "$size: no snapshot"
  [ "$(png_size "$WORK/main_$tag.png")" = "$tag" ] || fail "$size: snapshot is $(png_size "$WORK/main_$tag.png")"
  keep "$WORK/main_$tag.png"
done
echo "ok"
