# QUIT and then YES end the program with status 0 before its frame limit.
# The question's keys start on NO: Enter, Enter on a fresh main menu (the
# pointer rests on QUIT) comes back to the main menu, as does Enter after
# QUIT was clicked; Up, Enter chooses YES.
source "$(dirname "$0")/runner.bash"
cat >"$WORK/input.txt" <<'IN'
60 move 400 310
62 press left
64 release left
140 move 400 158
142 press left
144 release left
IN
run --frames 1000 --input "$WORK/input.txt" --trace "$WORK/trace.txt" --stats
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/err")"
grep -q "^[0-9]* screen QUIT$" "$WORK/trace.txt" || fail "the quit question was not shown"
ran=$(awk '$1 == "frames" { print $2 }' "$WORK/out")
[ -n "$ran" ] && [ "$ran" -lt 1000 ] || fail "ran to the frame limit ($ran frames)"

tap() { printf '%s keydown %s\n%s keyup %s\n' "$1" "$2" "$(($1 + 2))" "$2"; }
enter_enter() { tap 100 28; tap 220 28; }
click_enter() { printf '60 move 400 310\n62 press left\n64 release left\n'; tap 160 28; }
enter_up_enter() { tap 100 28; tap 200 200; tap 220 28; }
# input | screens shown | whether the program ends
cases=(
  "enter_enter|MAIN/QUIT/MAIN/|no"
  "click_enter|MAIN/QUIT/MAIN/|no"
  "enter_up_enter|MAIN/QUIT/|yes"
)
for case in "${cases[@]}"; do
  IFS='|' read -r name screens ends <<<"$case"
  "$name" >"$WORK/input.txt"
  run --frames 400 --input "$WORK/input.txt" --trace "$WORK/trace.txt" --stats
  [ "$STATUS" -eq 0 ] || fail "$name: exit status $STATUS: $(cat "$WORK/err")"
  shown=$(awk '$2 == "screen" { print $3 }' "$WORK/trace.txt" | tr '\n' '/')
  [ "$shown" = "$screens" ] || fail "$name: screens $shown, expected $screens"
  ran=$(awk '$1 == "frames" { print $2 }' "$WORK/out")
  ended=no
  [ "$ran" -lt 400 ] && ended=yes
  [ "$ended" = "$ends" ] || fail "$name: the program ended: $ended, expected $ends ($ran frames)"
done
echo "ok"
