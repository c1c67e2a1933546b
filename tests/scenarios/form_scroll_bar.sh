# A free vertical scroll bar from a form file: the main menu's form of a
# copy of the tree gets a bar 300 high (its fields in name order, as the
# store gives them: Height before ScrollBarKind). It is drawn at its full
# height, its min button at the top and its max button at the bottom, and
# five clicks on the max button (Max 10) take the thumb from the top to
# the middle. The kind is given by its name and by its number. The shots
# are read in the bar's column (the buttons and the thumb are light grey)
# and kept for a person to look at.
source "$(dirname "$0")/runner.bash"
HERE="$(cd "$(dirname "$0")" && pwd)"
for kind in xsbkVertical 1; do
rm -rf "$WORK/tree"
copy_tree "$WORK/tree"
form="$WORK/tree/Forms/form_MainForm.xml"
python3 - "$form" "$kind" <<'EOF' || fail "could not add the bar to the form"
import sys
path = sys.argv[1]
text = open(path).read()
table = """<Table Name="E_Bars" ID="5">
<Structure Name="E_BarsStructure">
<Field Name="Height" Type="xdtInteger"/>
<Field Name="Left" Type="xdtInteger"/>
<Field Name="Max" Type="xdtInteger"/>
<Field Name="Name" Type="xdtString"/>
<Field Name="Owner" Type="xdtString"/>
<Field Name="ScrollBarKind" Type="xdtEnum"/>
<Field Name="Top" Type="xdtInteger"/>
<Field Name="Type" Type="xdtEnum"/>
<Field Name="Visible" Type="xdtBoolean"/>
<Field Name="Width" Type="xdtInteger"/>
<Field Name="ZOrder" Type="xdtInteger"/>
</Structure>
<Record Height="300" Left="740" Max="10" Name="FormBar" Owner="XDesktop" ScrollBarKind="KIND" Top="150" Type="xct_scrollbar" Visible="true" Width="18" ZOrder="20" />
</Table>
"""
marker = '<Table Name="MainFormItems"'
if marker not in text:
    sys.exit("no items table in " + path)
open(path, "w").write(text.replace(marker, table.replace("KIND", sys.argv[2]) + marker))
EOF
# The bar stands 26 lower on the screen than in its form (the title strip).
{
  echo "60 shot $WORK/bar_drawn.png"
  f=70
  for _ in 1 2 3 4 5; do echo "$f move 749 466"; echo "$((f + 1)) press left"; echo "$((f + 3)) release left"; f=$((f + 8)); done
  echo "130 shot $WORK/bar_scrolled.png"
} >"$WORK/input.txt"
run --root "$WORK/tree" --frames 135 --input "$WORK/input.txt" --trace "$WORK/trace.txt"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/err")"
# min button | thumb at the top | thumb in the middle | max button
rects="740,176,758,194 740,194,758,240 740,300,758,380 740,458,758,476"
light() { python3 "$HERE/png_colours.py" "$1" 230,230,230,40 -- $rects; }
read -r min top middle max <<<"$(light "$WORK/bar_drawn.png")"
[ "$min" -gt 50 ] && [ "$max" -gt 50 ] || fail "kind $kind: the bar is not drawn 300 high: min button $min, max button $max light pixels"
[ "$top" -gt 50 ] && [ "$middle" -eq 0 ] || fail "kind $kind: the thumb does not start at the top: $top at the top, $middle in the middle"
read -r min top middle max <<<"$(light "$WORK/bar_scrolled.png")"
[ "$top" -eq 0 ] && [ "$middle" -gt 50 ] || fail "kind $kind: five steps did not take the thumb to the middle: $top at the top, $middle in the middle"
done
keep "$WORK/bar_drawn.png" "$WORK/bar_scrolled.png"
echo "ok"
