# The level chooser lights one number: with level 10 the highest reached,
# number 10 is chosen (boxed) and drawn in the selected colour, and
# number 1, the list's first, is not drawn in it.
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
echo "ok"
