# A form file that is missing or cut short: the screen is not built, the
# player is told which one (on the screen and on stderr, the file named
# with "/"), and the game goes on from the main menu.
source "$(dirname "$0")/runner.bash"
source "$(dirname "$0")/setup_screens.bash"

# Case: the form to break, how, the clicks that ask for its screen, the
# screen's key, a screen reached after OK, the clicks that reach it.
while IFS='|' read -r form how ask key after reach; do
  t="$WORK/t_$form"
  copy_tree "$t"
  case "$how" in
    missing) rm "$t/Forms/form_$form.xml" ;;
    cut) head -c 3000 "$TREE/Forms/form_$form.xml" >"$t/Forms/form_$form.xml" ;;
  esac
  {
    eval "$ask"
    click 200 400 351                     # OK on the notice
    eval "$reach"
    echo "190 shot $WORK/missing_$form.png"
  } >"$WORK/input.txt"
  run --root "$t" --frames 300 --input "$WORK/input.txt" --trace "$WORK/trace.txt"
  [ "$STATUS" -eq 0 ] || fail "$form: exit status $STATUS: $(cat "$WORK/err")"
  grep -q "^[0-9]* notice CANNOT SHOW $key$" "$WORK/trace.txt" || fail "$form: not told: $(grep -E "screen|notice" "$WORK/trace.txt")"
  want="is missing"; [ "$how" = cut ] && want="does not read"
  grep -q "^quellmark: form file $t/Forms/form_$form.xml $want$" "$WORK/err" || fail "$form: file not named the host's way: $(cat "$WORK/err")"
  grep -q "the screen $key could not be built; showing the main menu" "$WORK/err" || fail "$form: screen not named: $(cat "$WORK/err")"
  grep -q '\\' "$WORK/err" && fail "$form: a backslash path: $(cat "$WORK/err")"
  grep -q "^[0-9]* screen $key$" "$WORK/trace.txt" && fail "$form: an empty $key screen was shown"
  grep -q "^[0-9]* screen $after$" "$WORK/trace.txt" || fail "$form: the game did not go on to $after: $(grep screen "$WORK/trace.txt")"
  keep "$WORK/missing_$form.png"
done <<'CASES'
ControllerForm|missing|click 60 400 191; click 130 400 187|CONTROLLER SETUP|OPTIONS|click 240 400 191
OptionsForm|cut|click 60 400 191|OPTIONS|HIGH SCORES|click 240 400 220
CASES

# Without the main menu's form the game still starts and says so.
copy_tree "$WORK/t_main"
rm "$WORK/t_main/Forms/form_MainForm.xml"
run --root "$WORK/t_main" --frames 60 --trace "$WORK/trace.txt" --shot "50:$WORK/missing_MainForm.png"
# A run without its main menu is a failed start.
[ "$STATUS" -eq 1 ] || fail "MainForm: exit status $STATUS: $(cat "$WORK/err")"
grep -q "^[0-9]* notice CANNOT SHOW MAIN$" "$WORK/trace.txt" || fail "MainForm: not told"
grep -q "^quellmark: form file $WORK/t_main/Forms/form_MainForm.xml is missing$" "$WORK/err" || fail "MainForm: $(cat "$WORK/err")"
keep "$WORK/missing_MainForm.png"
echo "ok"
