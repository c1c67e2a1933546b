# The title bar's minimise button on a real X server, driven by real
# pointer events (xdotool): under a window manager (openbox) a click on it
# minimises the window; bare, the window is unmapped and mapped again, as
# a window manager does. The button lights under the pointer; the pointer
# leaves it for a place above the window while the window is away, and
# once the window is back the button shows unlit with no drawn cursor on
# it, and lights again when the pointer comes back onto it.
source "$(dirname "$0")/x_window.bash"

# The minimise button's place in the window and a point on it, near its
# lower right corner so that the drawn cursor hides little of it.
BUTTON=(750 2)
ON_BUTTON=(772 20)

# button_shows DIR SHOT LOOK: the button in the screenshot shows the
# picture of that look ("active" lit, "unactive" plain); prints the match.
button_shows() {
  timeout -k 2 60 python3 "$HERE/picture_at.py" "$2" "$1/tree/XForm/Default/XTitleBar/XMinimizeButton_$3.bmp" \
    $((wx + BUTTON[0])) $((wy + BUTTON[1]))
}

# shows_within TAG DIR LOOK SECONDS STEP: screenshots until the button
# shows the look; fails naming the step when it has not within the time.
shows_within() {
  local tag="$1" dir="$2" look="$3" end=$((SECONDS + $4)) match=""
  while ((SECONDS <= end)); do
    screenshot "$dir/shot.xwd"
    match=$(button_shows "$dir" "$dir/shot.xwd" "$look") && return 0
    sleep 0.3
  done
  cp "$dir/shot.xwd" "$WORK/${tag}_$look.xwd" && keep "$WORK/${tag}_$look.xwd"
  fail "$tag: $5: the minimise button is not $look within $4 s ($match)"
}

# map_state WINDOW: IsViewable, IsUnMapped or IsUnviewable.
map_state() {
  timeout -k 2 10 xwininfo -id "$1" 2>/dev/null | awk '/Map State:/ { print $3 }'
}

# away_and_back TAG bare|wm
away_and_back() {
  local tag="$1" mode="$2" dir="$WORK/$1" wx wy win
  mkdir -p "$dir"
  copy_tree "$dir/tree"
  start_window "$tag" "$dir"
  win=$(within 10 "$tag: finding the window" xdotool search --onlyvisible --name Quellmark | sed -n 1p)
  glide $((wx + ON_BUTTON[0])) $((wy + ON_BUTTON[1]))
  shows_within "$tag" "$dir" active 30 "the pointer on it"
  if [ "$mode" = wm ]; then
    within 10 "$tag: clicking the minimise button" xdotool click 1
  else
    within 10 "$tag: unmapping the window" xdotool windowunmap "$win"
  fi
  wait_until 30 eval '[ "$(map_state "$win")" = IsUnMapped ]' || fail "$tag: the window did not go within 30 s"
  glide $((wx + ON_BUTTON[0])) $((wy - 100))
  if [ "$mode" = wm ]; then
    within 10 "$tag: restoring the window" xdotool windowactivate "$win"
  else
    within 10 "$tag: mapping the window" xdotool windowmap "$win"
  fi
  wait_until 30 eval '[ "$(map_state "$win")" = IsViewable ]' || fail "$tag: the window did not come back within 30 s"
  shows_within "$tag" "$dir" unactive 30 "back with the pointer above the window"
  glide $((wx + ON_BUTTON[0])) $((wy + ON_BUTTON[1]))
  shows_within "$tag" "$dir" active 30 "the pointer back on it"
  stop_window
  echo "$tag: the minimise button unlit once the window was back with the pointer away, lit under the pointer"
}

for wm in bare wm; do
  start_display "$WORK" "$wm" || fail "no X server"
  away_and_back "${wm}_away" "$wm"
  stop_display
done
echo "ok"
