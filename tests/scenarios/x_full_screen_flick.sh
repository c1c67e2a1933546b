# Scaled full screen on a real X server of 1024 by 768 (Xvfb; the 800 by
# 600 picture shown 1.28 times as large), bare and under a window manager
# (openbox), with both device kinds that scale: a press on the diamond of a
# small level (levels/) and a 13 pixel move to the left in the same burst,
# released 0.1 s later, moves the diamond left into its collector. The
# press and the release are read where the button went down and came up,
# mapped into the picture as the pointer is.
source "$(dirname "$0")/x_window.bash"
export SCREEN_SIZE=1024x768

# The screen point of a picture coordinate: the middle of its pixel.
on_screen() { echo $((($1 * 128 + 64) / 100)); }

for kind in 2 3; do
  for wm in bare wm; do
    tag="flick_${kind}_${wm}" dir="$WORK/flick_${kind}_${wm}"
    level_tree "$dir" "$HERE/levels/left_into_collector.txt" "Main\\Options\\Display\\Screen" "true"
    start_display "$WORK" "$wm" || fail "$tag: no X server"
    WANT_GEOMETRY=1024x768+0+0 start_window "$tag" "$dir" --device "$kind"
    open_level "$tag" "$dir" "$(on_screen 400)" "$(on_screen 130)"
    onto_piece "$tag" "$dir" "$(on_screen "$px")" "$(on_screen "$py")"
    within 10 "$tag: the flick" xdotool mousedown 1 mousemove_relative -- -13 0
    sleep 0.1
    within 10 "$tag: the flick's release" xdotool mouseup 1
    if ! wait_for "$dir/audio.txt" "DiamondComplete.track.ogg" 30; then
      screenshot "$WORK/${tag}_failed.xwd"
      keep "$WORK/${tag}_failed.xwd"
      fail "$tag: the flick to the left did not move the diamond left"
    fi
    stop_window
    stop_display
    echo "$tag: the flick moved the diamond left"
  done
done
echo "ok"
