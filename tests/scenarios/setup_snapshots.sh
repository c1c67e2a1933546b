# The audio, controller and display setup screens at 800 by 600 and at
# 1024 by 768, kept for a person to look at.
source "$(dirname "$0")/runner.bash"
source "$(dirname "$0")/setup_screens.bash"
for size in "800 X 600" "1024 X 768"; do
  tag="${size// X /x}"
  at="400 191"
  [ "$tag" = "1024x768" ] && at="512 275"
  copy_tree "$WORK/tree_$tag" "Main\\Options\\Display\\Resolution" "$size"
  for screen in "158 audio" "187 controller" "216 display"; do
    set -- $screen
    shot="$WORK/${2}_setup_$tag.png"
    { open_setup "$1" $at; echo "250 move 20 300"; echo "290 shot $shot"; } >"$WORK/input.txt"
    run --root "$WORK/tree_$tag" --frames 300 --input "$WORK/input.txt" --trace "$WORK/trace.txt"
    [ "$STATUS" -eq 0 ] || fail "$2 at $size: exit status $STATUS: $(cat "$WORK/err")"
    grep -q "^13[5-9] screen [A-Z]* SETUP$" "$WORK/trace.txt" || fail "$2 at $size: the screen was not opened"
    [ "$(png_size "$shot")" = "$tag" ] || fail "$2 at $size: snapshot is $(png_size "$shot")"
    keep "$shot"
  done
done
echo "ok"
