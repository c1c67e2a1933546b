# Damaged level and form files are told for what they are. A level_1
# that is missing is told as missing, and a loop of links, a link to
# nothing or a folder in its place as what it is; one that is cut short or
# with a header the reader refuses is told as damaged, naming the cause,
# and the buttons stay usable. A form read in part (a broken table style
# sheet) or a missing main menu form gives the notice and the game ends
# once it is closed; a form table whose ID breaks the row of numbers is
# named. The snapshots are kept for a person to look at.
source "$(dirname "$0")/runner.bash"

click() { echo "$1 move $2 $3"; echo "$(($1 + 1)) press left"; echo "$(($1 + 3)) release left"; }

# Case | how level_1 is changed | what stderr must say about it.
while IFS='|' read -r name how says; do
  t="$WORK/t_$name"
  copy_tree "$t"
  level="$t/Levels/level_1.xml"
  case "$how" in
    remove) rm "$level" ;;
    loop) rm "$level" && ln -s level_1.xml "$level" ;;
    dangling) rm "$level" && ln -s gone.xml "$level" ;;
    folder) rm "$level" && mkdir "$level" ;;
    folder_link) mv "$t/Levels" "$t/Levels_moved" && ln -s "$WORK/nowhere" "$t/Levels" ;;
    cut) head -c 300 "$level" >"$WORK/cut" && mv "$WORK/cut" "$level" ;;
    empty) : >"$level" ;;
    sed:*) sed -i "${how#sed:}" "$level" ;;
  esac
  { click 60 400 130; echo "200 shot $WORK/level_$name.png"; } >"$WORK/input.txt"
  run --root "$t" --frames 210 --input "$WORK/input.txt" --trace "$WORK/trace.txt"
  [ "$STATUS" -eq 0 ] || fail "$name: exit status $STATUS: $(cat "$WORK/err")"
  grep -q "^[0-9]* screen NEW GAME$" "$WORK/trace.txt" || fail "$name: NEW GAME was not opened"
  grep -q "level_1 cannot be played: .*$says" "$WORK/err" || fail "$name: want \"$says\": $(cat "$WORK/err")"
  if [ "$how" != remove ] && [ "$how" != folder_link ]; then
    grep -q "cannot be played: .*the level file is missing" "$WORK/err" && fail "$name: a file that is there told as missing: $(cat "$WORK/err")"
  fi
  keep "$WORK/level_$name.png"
done <<'CASES'
missing|remove|the level file is missing
loop|loop|the level file is a loop of symbolic links
dangling|dangling|the level file is a symbolic link to nothing
folder|folder|the level file is not a regular file
folder_link|folder_link|the level folder is a symbolic link to nothing
cut|cut|does not read as a level file
empty|empty|does not read as a level file
time_0|sed:s/Time="[0-9]*"/Time="0"/|field Time "0" is outside 1..99999
width_30|sed:s/SizeX="[0-9]*"/SizeX="30"/|field SizeX "30" is outside 1..25
gravitation|sed:s/gb_down/gb_sideways/|field Gravitation
no_header|sed:s/Name="LevelOptions"/Name="Options"/|table LevelOptions is missing
no_rows|sed:s/Table Name="Level"/Table Name="Rows"/|table Level is missing
piece_range|sed:s/ID="1" TypeID="7" X="1" Y="1"/ID="99" TypeID="7" X="1" Y="1"/|/Levels/level_1.xml: the .* at 1,1 has the
CASES

# Without a main menu there is no way on: the notice says so, and closing
# it (OK, or Enter) ends the game well before the frames run out.
while IFS='|' read -r name how close says; do
  t="$WORK/f_$name"
  copy_tree "$t"
  case "$how" in
    no_main) rm "$t/Forms/form_MainForm.xml" ;;
    sheet) head -c 200 "$TREE/XXMLDatabase/Default/get_table_datasets.xsl" >"$t/XXMLDatabase/Default/get_table_datasets.xsl" ;;
  esac
  { echo "100 shot $WORK/form_$name.png"; eval "$close"; } >"$WORK/input.txt"
  run --root "$t" --frames 600 --input "$WORK/input.txt" --trace "$WORK/trace.txt"
  # Ended by closing the notice, as a failed start.
  [ "$STATUS" -eq 1 ] || fail "$name: exit status $STATUS: $(cat "$WORK/err")"
  grep -q "^[0-9]* notice CANNOT SHOW MAIN$" "$WORK/trace.txt" || fail "$name: no notice: $(grep notice "$WORK/trace.txt")"
  grep -q "$says" "$WORK/err" || fail "$name: want \"$says\": $(cat "$WORK/err")"
  grep -q "the main menu could not be built; the game ends" "$WORK/err" || fail "$name: the end is not said: $(cat "$WORK/err")"
  last=$(tail -n 1 "$WORK/trace.txt" | cut -d' ' -f1)
  [ "$last" -lt 300 ] || fail "$name: the game did not end when the notice was closed (last frame $last)"
  keep "$WORK/form_$name.png"
done <<CASES
no_main|no_main|echo "190 move 380 330"; click 195 400 351|form_MainForm.xml is missing
sheet|sheet|echo "200 keydown 28"; echo "201 keyup 28"|form_MainForm.xml did not read whole
CASES

# A form table whose ID leaves a gap: its controls are left out, and so
# are the tables after it; each is named. The game goes on.
t="$WORK/gap"
copy_tree "$t"
sed -i 's/<Table Name="C_Labels" ID="3"/<Table Name="C_Labels" ID="7"/' "$t/Forms/form_MainForm.xml"
grep -q 'Name="C_Labels" ID="7"' "$t/Forms/form_MainForm.xml" || fail "the fixture has no table C_Labels"
run --root "$t" --frames 60 --trace "$WORK/trace.txt" --shot "50:$WORK/form_table_gap.png"
[ "$STATUS" -eq 0 ] || fail "gap: exit status $STATUS: $(cat "$WORK/err")"
grep -q "form_MainForm.xml: table C_Labels has the ID 7, not the next number 3; its controls are left out" "$WORK/err" ||
  fail "gap: the table is not named: $(cat "$WORK/err")"
grep -q "table D_Lists has the ID 4, not the next number 3" "$WORK/err" || fail "gap: the table after it is not named: $(cat "$WORK/err")"
grep -q "MainFormItems" "$WORK/err" && fail "gap: a list's Items table was named as left out: $(cat "$WORK/err")"
grep -q "^[0-9]* screen MAIN$" "$WORK/trace.txt" || fail "gap: no main menu"
# The shipped forms keep their tables in a row.
run --frames 5
grep -q "not the next number" "$WORK/err" && fail "a shipped form breaks the row of table IDs: $(cat "$WORK/err")"
keep "$WORK/form_table_gap.png"
echo "ok"
