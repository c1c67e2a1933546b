# The level chooser from the main menu, with the progress code of level 12
# stored in a copy of the tree: a locked level (13) is refused with a
# notice that Ok closes, the AutoSave choice is written on BACK, and the
# highest level itself starts; without a stored code level 1 starts.
# Snapshots at 800 by 600 and 1024 by 768 are kept. Every number is picked
# by the mouse at both resolutions, the far right ones included: of
# " Novice " number 2 (level 12) starts, numbers 3 to 10 are refused, so a
# number that the click did not reach would start level 12. Only the
# arrows move the chosen number: another key leaves it, whatever number
# the resting pointer lights; Tab reaches PLAY, and Enter there starts the
# chosen level with no mouse. The group list closes without a choice on
# Escape and on a click outside it, so that PLAY under it takes the next
# click.
source "$(dirname "$0")/runner.bash"
CODE_12="Y1XRTKLBUTC54HTI6VXXKQNH79C3EG4Y"

# Adds an option row (the key must not exist yet).
add_option() {
  local file="$1" key="${2//\\/\\\\}" value="$3"
  sed -i "s|</Table>|<Record Name=\"$key\" Value=\"$value\" />\n</Table>|" "$file"
}
click() { printf '%s move %s %s\n%s press left\n%s release left\n' "$1" "$2" "$3" "$(($1 + 2))" "$(($1 + 4))"; }
screens_after() { awk -v f="$1" '$2 == "screen" && $1 > f { $1 = ""; $2 = ""; print substr($0, 3) }' "$WORK/trace.txt"; }
# shown_after FRAME SCREEN...: one of the screens came after the frame.
shown_after() {
  local f="$1" got
  shift
  got="$(screens_after "$f")"
  for screen in "$@"; do
    [[ $'\n'"$got"$'\n' == *$'\n'"$screen"$'\n'* ]] && return 0
  done
  return 1
}

# 800 by 600: refused, Ok, AutoSave off, BACK.
copy_tree "$WORK/t800"
add_option "$WORK/t800/Options/options.xml" "Main\\Load\\Code" "$CODE_12"
{ click 60 400 162; click 200 224 318; click 206 689 531; click 230 400 351; click 240 40 522; click 260 509 531; } >"$WORK/input.txt"
run --root "$WORK/t800" --frames 290 --input "$WORK/input.txt" --trace "$WORK/trace.txt" \
  --shot "196:$WORK/load_game_800x600.png" --shot "222:$WORK/load_game_denied_800x600.png" --shot "252:$WORK/load_game_closed_800x600.png"
[ "$STATUS" -eq 0 ] || fail "800: exit status $STATUS: $(cat "$WORK/err")"
[ "$(screens_after 0 | tr '\n' '/')" = "MAIN/LOAD GAME/MAIN/" ] || fail "800: screens $(screens_after 0 | tr '\n' '/')"
grep -q "^20[6-9] OKButton 12$\|^21[0-9] OKButton 12$" "$WORK/trace.txt" || fail "800: PLAY was not clicked"
shown_after 260 MAIN || fail "800: BACK did not lead to MAIN"
grep -q 'Name="Main\\Load\\AutoSave" Value="false"' "$WORK/t800/Options/options.xml" || fail "800: AutoSave not stored"
grep -q "Value=\"$CODE_12\"" "$WORK/t800/Options/options.xml" || fail "800: the stored code changed"
keep "$WORK/load_game_800x600.png" "$WORK/load_game_denied_800x600.png" "$WORK/load_game_closed_800x600.png"

# 1024 by 768: number 2 of " Novice " is level 12, the highest reached.
copy_tree "$WORK/t1024" "Main\\Options\\Display\\Resolution" "1024 X 768"
add_option "$WORK/t1024/Options/options.xml" "Main\\Load\\Code" "$CODE_12"
{ click 60 512 246; click 200 271 407; click 206 912 706; } >"$WORK/input.txt"
run --root "$WORK/t1024" --frames 240 --input "$WORK/input.txt" --trace "$WORK/trace.txt" \
  --shot "198:$WORK/load_game_1024x768.png"
[ "$STATUS" -eq 0 ] || fail "1024: exit status $STATUS: $(cat "$WORK/err")"
[ "$(png_size "$WORK/load_game_1024x768.png")" = "1024x768" ] || fail "1024: snapshot size"
shown_after 206 "NEW GAME" MAIN || fail "1024: level 12 did not start: $(screens_after 0 | tr '\n' '/')"
keep "$WORK/load_game_1024x768.png"

# No stored code: the preselected level 1 starts at once.
copy_tree "$WORK/tfresh"
{ click 60 400 162; click 200 689 531; } >"$WORK/input.txt"
run --root "$WORK/tfresh" --frames 230 --input "$WORK/input.txt" --trace "$WORK/trace.txt"
[ "$STATUS" -eq 0 ] || fail "fresh: exit status $STATUS: $(cat "$WORK/err")"
shown_after 200 "NEW GAME" MAIN || fail "fresh: level 1 was refused: $(screens_after 0 | tr '\n' '/')"

# resolution, the chooser's place on the main menu, the first number's
# centre, the step between numbers, PLAY
cases=(
  "800 X 600|400 162|95 318|65|689 531"
  "1024 X 768|512 246|207 407|65|912 706"
)
for case in "${cases[@]}"; do
  IFS='|' read -r resolution menu first step play <<<"$case"
  read -r x0 y0 <<<"$first"
  tag="${resolution// X /x}"
  copy_tree "$WORK/n$tag" "Main\\Options\\Display\\Resolution" "$resolution"
  add_option "$WORK/n$tag/Options/options.xml" "Main\\Load\\Code" "$CODE_12"
  for number in 2 3 7 8 9 10; do
    rm -rf "$WORK/n$tag/Cache" && mkdir "$WORK/n$tag/Cache"
    { click 60 $menu; click 200 $((x0 + (number - 1) * step)) "$y0"; click 210 $play; } >"$WORK/input.txt"
    run --root "$WORK/n$tag" --frames 240 --input "$WORK/input.txt" --trace "$WORK/trace.txt" \
      --shot "208:$WORK/load_game_number_${tag}.png"
    [ "$STATUS" -eq 0 ] || fail "$tag number $number: exit status $STATUS: $(cat "$WORK/err")"
    grep -q "^21[0-9] OKButton 12$" "$WORK/trace.txt" || fail "$tag number $number: PLAY was not clicked"
    started=no
    shown_after 210 "NEW GAME" && started=yes
    expected=no
    [ "$number" -eq 2 ] && expected=yes
    [ "$started" = "$expected" ] || fail "$tag: number $number clicked: level started $started, expected $expected"
  done
  # The last one: number 10 pushed.
  keep "$WORK/load_game_number_${tag}.png"
done

# Keys on the numbers (" Novice ": 1 and 2 open, 3 to 10 locked): number 1
# clicked, the pointer rests where given (on number 7 or off the list),
# the keys (scan codes) tapped, PLAY clicked or not; whether a level
# started.
# expect_start CASE FRAMES FROM yes|no: the input run on the keys tree
# starts a level after frame FROM, or does not.
expect_start() {
  local started=no
  run --root "$WORK/keys" --frames "$2" --input "$WORK/input.txt" --trace "$WORK/trace.txt"
  [ "$STATUS" -eq 0 ] || fail "$1: exit status $STATUS: $(cat "$WORK/err")"
  shown_after "$3" "NEW GAME" && started=yes
  [ "$started" = "$4" ] || fail "$1: level started $started, expected $4 ($(screens_after 0 | tr '\n' '/'))"
}
copy_tree "$WORK/keys"
add_option "$WORK/keys/Options/options.xml" "Main\\Load\\Code" "$CODE_12"
cases=(
  "x on a lit 7|485 318|45|click|yes"
  "space on a lit 7|485 318|57|click|yes"
  # The first arrow lights the chosen number again, the next ones move.
  "right to 2|400 430|205 205|click|yes"
  "right to 3|400 430|205 205 205|click|no"
  "tab to PLAY and enter|400 430|15 15 28|-|yes"
  "right to 3, tab to PLAY and enter|400 430|205 205 205 15 15 28|-|no"
)
for case in "${cases[@]}"; do
  IFS='|' read -r name rest keys play want <<<"$case"
  rm -rf "$WORK/keys/Cache" && mkdir "$WORK/keys/Cache"
  {
    click 60 400 162
    click 200 95 318
    printf '210 move %s\n214 move %s\n' "$rest" "$rest"
    frame=220
    for key in $keys; do
      printf '%s keydown %s\n%s keyup %s\n' "$frame" "$key" "$((frame + 2))" "$key"
      frame=$((frame + 6))
    done
    [ "$play" = click ] && click 280 689 531
  } >"$WORK/input.txt"
  expect_start "$name" 320 215 "$want"
done

# The group list opened by its button (" Novice " 2 chosen, level 12): what
# comes next, then a click on PLAY (under " Advanced " while the list is
# open); whether a level started.
cases=(
  "escape|printf '220 keydown 1\\n222 keyup 1\\n'|yes"
  "a click outside|click 220 400 150|yes"
  "a click beside it|click 220 770 400|yes"
  "the button again|click 220 720 245|yes"
  "nothing|:|no"
  "Expert chosen|click 220 400 505|no"
  "Introdution chosen|click 220 400 315|yes"
)
for case in "${cases[@]}"; do
  IFS='|' read -r name then want <<<"$case"
  rm -rf "$WORK/keys/Cache" && mkdir "$WORK/keys/Cache"
  { click 60 400 162; click 200 720 245; eval "$then"; click 250 689 531; } >"$WORK/input.txt"
  expect_start "group list, $name" 290 250 "$want"
done
echo "ok"
