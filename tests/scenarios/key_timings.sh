# Keys as a player's hands give them, by their timings between frames: a
# tap within one frame, a tap across two frames, a key pressed again in
# the frame after its release, and a held key. Each is one step: on the
# main menu, Down gives one key release to the list per press (the trace's
# kind 11 on MenuList); in the editor, the letters typed into the name
# field make the name Save writes (Levels/NAME.xml), one letter per press.
source "$(dirname "$0")/runner.bash"

# name | Down's changes from frame 40 (offset verb ...) | releases | typed name | letter changes
cases=(
  "a tap within one frame|0 keydown;0 keyup|1|tab|t 0 0;a 2 2;b 4 4"
  "a tap across two frames|0 keydown;1 keyup|1|cab|c 0 1;a 2 3;b 4 5"
  "pressed again in the next frame|0 keydown;1 keyup;2 keydown;3 keyup|2|deed|d 0 1;e 2 3;e 4 5;d 6 7"
  "held for twenty frames|0 keydown;20 keyup|1|dad|d 0 1;a 2 22;d 24 25"
)
DOWN=208 END=207 BACKSPACE=14
code_of() {
  case "$1" in
    a) echo 30 ;; b) echo 48 ;; c) echo 46 ;; d) echo 32 ;; e) echo 18 ;; t) echo 20 ;;
    *) fail "no scan code for $1" ;;
  esac
}
click() { echo "$1 move $2 $3"; echo "$(($1 + 1)) press left"; echo "$(($1 + 3)) release left"; }

for case in "${cases[@]}"; do
  IFS='|' read -r name down releases typed letters <<<"$case"
  # The main menu.
  tr ';' '\n' <<<"$down" | while read -r at verb; do echo "$((40 + at)) $verb $DOWN"; done >"$WORK/menu.txt"
  run --frames 80 --input "$WORK/menu.txt" --trace "$WORK/menu_trace.txt"
  [ "$STATUS" -eq 0 ] || fail "$name, menu: exit status $STATUS: $(cat "$WORK/err")"
  got=$(awk '$2 == "MenuList" && $3 == 11 { f[$1] = 1 } END { print length(f) }' "$WORK/menu_trace.txt")
  [ "$got" -eq "$releases" ] || fail "$name: the menu list got Down released in $got frames, not $releases"

  # The editor's name field.
  copy_tree "$WORK/tree"
  {
    click 30 400 282                    # EDITOR
    click 60 256 595                    # Create
    click 90 43 535                     # the name field
    echo "96 keydown $END"; echo "97 keyup $END"
    for f in 98 100 102 104; do echo "$f keydown $BACKSPACE"; echo "$((f + 1)) keyup $BACKSPACE"; done
    tr ';' '\n' <<<"$letters" | while read -r letter from to; do
      echo "$((110 + from)) keydown $(code_of "$letter")"
      echo "$((110 + to)) keyup $(code_of "$letter")"
    done
    click 150 231 550                   # Save
  } | sort -n -s -k1,1 >"$WORK/editor.txt"
  run --root "$WORK/tree" --frames 170 --input "$WORK/editor.txt"
  [ "$STATUS" -eq 0 ] || fail "$name, editor: exit status $STATUS: $(cat "$WORK/err")"
  saved=$(cd "$WORK/tree/Levels" && ls -t ./*.xml | sed -n 1p)
  [ -s "$WORK/tree/Levels/$typed.xml" ] || fail "$name: the typed name is not \"$typed\"; Save wrote $saved"
  rm -rf "$WORK/tree"
done
echo "ok"
