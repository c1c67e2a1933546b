# Typing through the real X path (Xvfb, keys by XTest through xdotool),
# bare or under a window manager (openbox): x_typing.sh WM, WM bare or wm.
# Words typed by `xdotool type` at 10, 30 and 200 ms a key, with capitals,
# "_" and digits and without, and a word typed with Shift let go before
# each letter (Shift down, letter down, Shift up, letter up), arrive as
# they were typed: in the editor's name field (Save: the level file's name
# shows what arrived) and in the high-score name entry (Return: the name
# stored). Each case waits on what the game shows (its frames, its trace,
# its files), not on the clock, and prints the word it found and its time.
source "$(dirname "$0")/x_window.bash"
LEVEL="$HERE/levels/left_into_collector.txt"
DELAYS=(10 30 200)
EDITOR_WORDS=(My_Level_42 level42)
NAME_WORDS=(Bob_Smith42 bob42)
ROLLED=ABC
wm="${1:?bare or wm}"
wrong=()

# The runner's frame count (its frame log has a line a frame).
frame_now() { wc -l <"$1/frames.txt"; }
# frames_pass TAG DIR N: N more frames of the game have run, so every key
# and click sent before the call has been read.
frames_pass() {
  local frames_dir="$2" due=$(($(frame_now "$2") + $3))
  wait_until 60 eval '(($(frame_now "$frames_dir") >= due))' || fail "$1: the game ran no $3 frames within 60 s"
}
# click_at TAG DIR X Y: a click at the window's point X, Y, read by the game.
click_at() {
  glide $((wx + $3)) $((wy + $4))
  within 10 "$1: clicking at $3,$4" xdotool click 1
  frames_pass "$1" "$2" 5
}
# type_word TAG DELAY WORD: `xdotool type`, or, for DELAY "rolled", each
# letter with Shift let go before it.
type_word() {
  local tag="$1" delay="$2" word="$3" i letter
  if [ "$delay" != rolled ]; then
    within 60 "$tag: typing" xdotool type --delay "$delay" "$word"
    return
  fi
  for ((i = 0; i < ${#word}; i++)); do
    letter="${word:i:1}"
    within 10 "$tag: typing $letter" xdotool keydown shift keydown "${letter,}" keyup shift keyup "${letter,}"
  done
}
# found TAG WANT GOT: the case's line; a word that is not the one typed
# fails the scenario at the end, after every case has run.
found() {
  case_done "$1" "typed \"$2\", found \"$3\""
  [ "$2" = "$3" ] || wrong+=("$1: \"$3\" for \"$2\"")
}

cases() {
  local delay
  for delay in "${DELAYS[@]}"; do
    for word in "$@"; do echo "$delay $word"; done
  done
  echo "rolled $ROLLED"
}

start_display "$WORK" "$wm" || fail "no X server"

# The editor: one run, a level saved under each word.
tag="$wm-editor" dir="$WORK/editor"
mkdir -p "$dir"
copy_tree "$dir/tree"
start_window "$tag" "$dir" --frame-log "$dir/frames.txt"
click_at "$tag" "$dir" 400 282 # EDITOR
wait_for "$dir/trace.txt" " screen EDITOR$" 60 || fail "$tag: no editor"
click_at "$tag" "$dir" 256 583 # Create
while read -r delay word; do
  case_start
  click_at "$tag" "$dir" 43 535 # the name field
  # End, then Backspace enough to empty it.
  within 30 "$tag: emptying the field" xdotool key --delay 20 End $(printf 'BackSpace %.0s' {1..24})
  touch "$dir/before_save"
  type_word "$tag" "$delay" "$word"
  frames_pass "$tag" "$dir" 5
  click_at "$tag" "$dir" 231 545 # Save
  wait_until 60 eval '[ -n "$(find "$dir/tree/Levels" -maxdepth 1 -name "*.xml" -newer "$dir/before_save")" ]' ||
    fail "$tag-$delay: no level saved for \"$word\" within 60 s"
  saved="$(find "$dir/tree/Levels" -maxdepth 1 -name '*.xml' -newer "$dir/before_save" -printf '%f\n')"
  found "$tag-$delay" "$word" "${saved%.xml}"
  # Gone again, so that a word that arrives the same twice asks no Replace.
  (cd "$dir/tree/Levels" && rm -f $saved)
done < <(cases "${EDITOR_WORDS[@]}")
stop_window

# The name entry: for each word the small level won, MAIN MENU, YES, the
# word and Return.
while read -r delay word; do
  tag="$wm-name-$delay" dir="$WORK/name-$delay-$word"
  case_start
  level_tree "$dir" "$LEVEL"
  start_window "$tag" "$dir" --frame-log "$dir/frames.txt"
  open_level "$tag" "$dir" $((wx + 400)) $((wy + 130))
  onto_piece "$tag" "$dir" $((wx + px)) $((wy + py))
  within 10 "$tag: the move" xdotool mousedown 1 mousemove_relative -- -13 0
  sleep 0.1
  within 10 "$tag: the move's release" xdotool mouseup 1
  wait_for "$dir/audio.txt" "LevelComplete.track.ogg" 60 || fail "$tag: the level was not won"
  # MAIN MENU takes clicks once the level's end has played out.
  for ((try = 0; ; try++)); do
    click_at "$tag" "$dir" 650 553
    grep -q " MainButton 12$" "$dir/trace.txt" && break
    ((try < 60)) || fail "$tag: MAIN MENU took no click"
  done
  for ((try = 0; ; try++)); do
    click_at "$tag" "$dir" 293 351 # YES
    grep -q " screen NAME FORM$" "$dir/trace.txt" && break
    ((try < 60)) || fail "$tag: no name entry"
  done
  wait_for "$dir/trace.txt" " RegisterEdit 4$" 60 || fail "$tag: the name field took no focus"
  scores="$dir/tree/HighScore/high_score.xml"
  touch "$dir/before_return"
  type_word "$tag" "$delay" "$word"
  frames_pass "$tag" "$dir" 5
  within 10 "$tag: Return" xdotool key Return
  wait_until 60 eval '[ "$scores" -nt "$dir/before_return" ]' || fail "$tag: no name stored within 60 s"
  stored="$(grep -o '<Record Name="[^"]*"' "$scores" | sed -n 1p)"
  stored="${stored#<Record Name=\"}"
  stop_window
  found "$tag" "$word" "${stored%\"}"
  rm -rf "$dir"
done < <(cases "${NAME_WORDS[@]}")
stop_display
((${#wrong[@]} == 0)) || fail "words that did not arrive as typed: $(printf '%s; ' "${wrong[@]}")"
echo "ok"
