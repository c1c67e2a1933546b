# Every device kind starts, exits cleanly and draws what kind 2 draws: the
# main menu and level 1's play screen at both sizes, compared pixel by
# pixel (kind 3's snapshot is what its renderer drew from the sprites). A kind-3 run followed by a
# kind-2 run on the same tree draws the menu of a kind-2 run alone.
source "$(dirname "$0")/runner.bash"
PNGDIFF="${QM_BINARY_DIR}/tools/pngdiff/pngdiff"
# A channel may differ by 2, in at most 0.1% of the pixels.
same() {
  "$PNGDIFF" "$1" "$2" 2 "$3" >"$WORK/diff" || fail "$1 against $2: $(cat "$WORK/diff")"
}
for size in "800 600 400 133" "1024 768 512 217"; do
  set -- $size
  w=$1 h=$2 x=$3 y=$4
  printf '40 shot %s\n60 move %d %d\n62 press left\n64 release left\n190 shot %s\n' \
    "MENU" "$x" "$y" "PLAY" >"$WORK/input.txt"
  for kind in 2 1 3; do
    tree="$WORK/tree_${kind}_$w"
    copy_tree "$tree" "Main\\Options\\Display\\Resolution" "$w X $h"
    sed "s|MENU|$WORK/menu_${kind}_$w.png|; s|PLAY|$WORK/play_${kind}_$w.png|" "$WORK/input.txt" >"$WORK/in_$kind.txt"
    run --root "$tree" --device "$kind" --frames 200 --input "$WORK/in_$kind.txt" --trace "$WORK/trace_$kind.txt"
    [ "$STATUS" -eq 0 ] || fail "device $kind at $w: exit status $STATUS: $(cat "$WORK/err")"
    grep -q " screen NEW GAME$" "$WORK/trace_$kind.txt" || fail "device $kind at $w: NEW GAME did not open the play screen"
    [ "$(png_size "$WORK/menu_${kind}_$w.png")" = "${w}x$h" ] || fail "device $kind: menu snapshot size"
  done
  allowed=$((w * h / 1000))
  for kind in 1 3; do
    same "$WORK/menu_${kind}_$w.png" "$WORK/menu_2_$w.png" "$allowed"
    same "$WORK/play_${kind}_$w.png" "$WORK/play_2_$w.png" "$allowed"
  done
  # The kind-3 tree again, now with kind 2: its width cache holds good widths.
  run --root "$WORK/tree_3_$w" --device 2 --frames 45 --shot "40:$WORK/menu_3then2_$w.png"
  [ "$STATUS" -eq 0 ] || fail "kind 2 after kind 3: exit status $STATUS: $(cat "$WORK/err")"
  same "$WORK/menu_3then2_$w.png" "$WORK/menu_2_$w.png" 0
done
keep "$WORK/menu_3_800.png" "$WORK/play_3_1024.png"
echo "ok"
