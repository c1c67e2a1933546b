# A quick drag moves the piece the way it went, in a window and in scaled
# full screen: the press is taken where the button went down and the
# release where it came up, however far the pointer has gone by the frame
# that handles them. A small level (levels/,
# written by mklevel in the scenario's tree): its diamond falls into its collector
# when moved left and rests on a stone when moved right; qmreplay says
# where the diamond is drawn and when the level is ready.
source "$(dirname "$0")/runner.bash"
MKLEVEL="${QM_BINARY_DIR}/tools/mklevel/mklevel"
REPLAY="${QM_BINARY_DIR}/tools/replay/qmreplay"
mkdir -p "$WORK/src"
cp "$(dirname "$0")/levels/left_into_collector.txt" "$WORK/src/level_1.txt"
copy_tree "$WORK/tree"
"$MKLEVEL" "$WORK/src" "$WORK/tree/Levels" >/dev/null || fail "mklevel could not write the level"
"$REPLAY" "$WORK/src/level_1.txt" mouse >"$WORK/replay.txt" || fail "qmreplay"
# The move onto the diamond before the press: frame and point.
read -r f0 _ x y <<<"$(awk '/press left/ && NR > 3 { print prev; exit } { prev = $0 }' "$WORK/replay.txt")"
[ -n "$y" ] || fail "no press on the diamond in: $(cat "$WORK/replay.txt")"
p=$((f0 + 2))

# name | the drag after the press (frame offsets from it) | delivered
cases=(
  "left in the press frame|0 move -10 0;5 release left|yes"
  "left and released in the press frame|0 move -10 0;0 release left|yes"
  "left in the next frame|1 move -10 0;5 release left|yes"
  "left, released, then on to the right|1 move -10 0;4 release left;4 move 40 0|yes"
  "right in the press frame|0 move 10 0;5 release left|no"
)
# The picture at its own size in a window, and scaled 1.28 times in full
# screen over the dummy display of 1024 by 768: the script's points are
# the window's, and the drags are in its pixels.
cp -r "$WORK/tree" "$WORK/full"
set_option "$WORK/full/Options/options.xml" "Main\\Options\\Display\\Screen" "true"
for mode in "window 100" "full 128"; do
  read -r tree scale <<<"$mode"
  on() { echo $((($1 * scale + scale / 2) / 100)); }
  sx=$(on "$x") sy=$(on "$y")
  for case in "${cases[@]}"; do
    IFS='|' read -r name drag delivered <<<"$case"
    name="$tree: $name"
    {
      head -3 "$WORK/replay.txt" | while read -r at verb a b; do
        if [ "$verb" = move ]; then echo "$at move $(on "$a") $(on "$b")"; else echo "$at $verb $a"; fi
      done
      echo "$f0 move $sx $sy"
      echo "$p press left"
      tr ';' '\n' <<<"$drag" | while read -r at verb dx dy; do
        if [ "$verb" = move ]; then echo "$((p + at)) move $((sx + dx)) $((sy + dy))"; else echo "$((p + at)) $verb $dx"; fi
      done
    } >"$WORK/input.txt"
    [ "$tree" = window ] && root="$WORK/tree" || root="$WORK/full"
    rm -rf "$root/Cache" && mkdir "$root/Cache"
    run --root "$root" --frames $((p + 120)) --input "$WORK/input.txt" --audio-log "$WORK/audio.txt"
    [ "$STATUS" -eq 0 ] || fail "$name: exit status $STATUS: $(cat "$WORK/err")"
    got=no
    grep -q "DiamondComplete.track.ogg" "$WORK/audio.txt" && got=yes
    [ "$got" = "$delivered" ] || fail "$name: diamond delivered $got, expected $delivered"
  done
done
echo "ok"
