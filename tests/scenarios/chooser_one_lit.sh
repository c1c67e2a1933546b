# The level chooser lights one number: with level 10 the highest reached,
# number 10 is chosen (boxed) and drawn in the selected colour, and
# number 1, the list's first, is not drawn in it. A number the pointer
# lit goes dark when the pointer leaves the list, wherever it goes; the
# keys then start from it again, and the number they reach is the one
# chosen (one number lit). From the play screen the chooser opens on the
# level being played, not on the highest.
source "$(dirname "$0")/runner.bash"
HERE="$(dirname "$0")"
CODE_10="AHZILIY4K2N9U2TGTEEQKPY8W55IU356"
copy_tree "$WORK/tree"
sed -i "s|</Table>|<Record Name=\"Main\\\\Load\\\\Code\" Value=\"$CODE_10\" />\n</Table>|" "$WORK/tree/Options/options.xml"
grep -q 'Name="Main\\Load\\Code"' "$WORK/tree/Options/options.xml" || fail "no code option written"
printf '60 move 400 162\n62 press left\n64 release left\n' >"$WORK/input.txt"
run --root "$WORK/tree" --frames 160 --input "$WORK/input.txt" --trace "$WORK/trace.txt" --shot "150:$WORK/chooser_level_10.png"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/err")"
grep -q "^[0-9]* screen LOAD GAME$" "$WORK/trace.txt" || fail "no LOAD GAME"
# The numbers' light blue, in number 1 and in number 10.
read -r one ten < <(python3 "$HERE/png_colours.py" "$WORK/chooser_level_10.png" 100,220,230,50 -- 70,298,125,342 665,298,735,342)
[ "$one" -eq 0 ] || fail "number 1 is lit too: $one light blue pixels"
[ "$ten" -gt 100 ] || fail "the chosen number 10 is not lit: $ten light blue pixels"
keep "$WORK/chooser_level_10.png"

# The numbers drawn in the light blue (over 100 such pixels), in order.
lit_numbers() {
  local boxes=() i counts
  for i in 0 1 2 3 4 5 6 7 8 9; do boxes+=("$((70 + 65 * i)),298,$((125 + 65 * i)),342"); done
  read -r -a counts < <(python3 "$HERE/png_colours.py" "$1" 100,220,230,50 -- "${boxes[@]}")
  for i in "${!counts[@]}"; do [ "${counts[$i]}" -gt 100 ] && printf '%s ' "$((i + 1))"; done
}
# what the pointer hovers | where it goes then | keys after (scan codes) |
# the numbers lit at the end
cases=(
  "420 320|400 430||10"
  "420 320|400 530||10"
  "420 320|900 320||10"
  "420 320|689 531||10"
  "700 320|400 430||10"
  "420 320|400 430|203 203|5"
)
for case in "${cases[@]}"; do
  IFS='|' read -r hover away keys want <<<"$case"
  {
    printf '60 move 400 162\n62 press left\n64 release left\n'
    printf '160 move %s\n162 move %s\n170 move %s\n172 move %s\n' "$hover" "$hover" "$away" "$away"
    frame=180
    for key in $keys; do
      printf '%s keydown %s\n%s keyup %s\n' "$frame" "$key" "$((frame + 2))" "$key"
      frame=$((frame + 6))
    done
  } >"$WORK/input.txt"
  run --root "$WORK/tree" --frames 200 --input "$WORK/input.txt" --shot "195:$WORK/away.png"
  [ "$STATUS" -eq 0 ] || fail "$case: exit status $STATUS: $(cat "$WORK/err")"
  got="$(lit_numbers "$WORK/away.png")"
  [ "$got" = "$want " ] || fail "hover $hover, then $away, keys '$keys': lit $got, not $want"
done
# Level 12 reached, level 1 played: OTHER LEVEL, Yes: number 1 of the
# first group is chosen, not number 2 of the second.
CODE_12="Y1XRTKLBUTC54HTI6VXXKQNH79C3EG4Y"
copy_tree "$WORK/played"
sed -i "s|</Table>|<Record Name=\"Main\\\\Load\\\\Code\" Value=\"$CODE_12\" />\n</Table>|" "$WORK/played/Options/options.xml"
printf '60 move 400 130\n62 press left\n64 release left\n240 move 400 553\n242 press left\n244 release left\n270 move 293 351\n272 press left\n274 release left\n' >"$WORK/input.txt"
run --root "$WORK/played" --frames 400 --input "$WORK/input.txt" --trace "$WORK/trace.txt" --shot "390:$WORK/chooser_from_play.png"
[ "$STATUS" -eq 0 ] || fail "from play: exit status $STATUS: $(cat "$WORK/err")"
grep -q "^[0-9]* screen LOAD GAME$" "$WORK/trace.txt" || fail "from play: no LOAD GAME"
# Thin digits: any light blue counts here.
boxes=()
for i in 0 1 2 3 4 5 6 7 8 9; do boxes+=("$((70 + 65 * i)),298,$((125 + 65 * i)),342"); done
read -r -a counts < <(python3 "$HERE/png_colours.py" "$WORK/chooser_from_play.png" 100,220,230,50 -- "${boxes[@]}")
others=0
for count in "${counts[@]:1}"; do others=$((others + count)); done
[ "${counts[0]}" -gt 30 ] && [ "$others" -eq 0 ] ||
  fail "from play: light blue per number ${counts[*]}, not number 1 (the level played) alone"
keep "$WORK/chooser_from_play.png"
echo "ok"
