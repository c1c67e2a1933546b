# The main menu's HIGH SCORES item shows the table of high_score.xml (a
# copy of the tree holds three names), best first; BACK returns to the
# main menu. At 800 by 600 and 1024 by 768; the snapshots are kept.
source "$(dirname "$0")/runner.bash"
for size in "800 X 600" "1024 X 768"; do
  tag="${size// X /x}"
  copy_tree "$WORK/tree_$tag" "Main\\Options\\Display\\Resolution" "$size"
  cat >"$WORK/tree_$tag/HighScore/high_score.xml" <<'XML'
<?xml version="1.0" ?><Root>
<Database Name="Options">
<Table Name="Options" ID="0">
<Structure Name="OptionsStructure">
<Field Name="Name" Type="xdtString"/>
<Field Name="Value" Type="xdtString"/>
</Structure>
<Record Name="Cleo" Value="300" />
<Record Name="Ann" Value="900" />
<Record Name="Bob" Value="450" />
</Table>
</Database>
</Root>
XML
  # The item and the BACK button lie elsewhere on the larger display.
  if [ "$tag" = "800x600" ]; then item="400 220"; back="689 560"; else item="512 304"; back="912 728"; fi
  cat >"$WORK/input.txt" <<IN
60 move $item
62 press left
64 release left
200 move $back
202 press left
204 release left
IN
  run --root "$WORK/tree_$tag" --frames 230 --input "$WORK/input.txt" --trace "$WORK/trace.txt" \
    --shot "190:$WORK/high_scores_$tag.png"
  [ "$STATUS" -eq 0 ] || fail "$size: exit status $STATUS: $(cat "$WORK/err")"
  grep -q "^6[0-9] screen HIGH SCORES$" "$WORK/trace.txt" || fail "$size: no switch to HIGH SCORES"
  grep -q "^20[0-9] screen MAIN$" "$WORK/trace.txt" || fail "$size: BACK did not return to MAIN"
  [ "$(png_size "$WORK/high_scores_$tag.png")" = "$tag" ] || fail "$size: snapshot is $(png_size "$WORK/high_scores_$tag.png")"
  # The file is read, never rewritten by showing it.
  grep -q 'Name="Cleo" Value="300"' "$WORK/tree_$tag/HighScore/high_score.xml" || fail "$size: high_score.xml changed"
  keep "$WORK/high_scores_$tag.png"
done
echo "ok"
