# What stands in the place of a file the game reads and saves (the
# options, the defaults, the high scores, a level, the font cache): a loop
# of links, a FIFO, a link to nothing, a folder. Each is told at start as a
# FIFO is; the options' save takes the place of a loop, and names why it
# does not write over a FIFO or a folder; the font cache is made again in
# the place of anything but a folder, and then no longer told.
source "$(dirname "$0")/runner.bash"
# AUDIO SETUP, the music switch, APPLY: one save of the options.
printf '%s\n' '60 move 400 191' '62 press left' '64 release left' '130 move 400 158' '132 press left' \
  '134 release left' '200 move 300 282' '202 press left' '204 release left' '220 move 310 568' \
  '222 press left' '224 release left' >"$WORK/save.txt"
printf '60 move 400 130\n62 press left\n64 release left\n' >"$WORK/newgame.txt"
music_off() { grep -q 'Name="Main\\Options\\Audio\\Music" Value="false"' "$1"; }

T="$WORK/t"
# file in the tree | the input that reads (and saves) it
files=("options|Options/options.xml|save" "defaults|Options/defaults.xml|newgame"
  "scores|HighScore/high_score.xml|newgame" "level|Levels/level_1.xml|newgame"
  "font cache|Cache/font_cache.xml|newgame")
# kind | how it is made (in the file's folder, as $F) | what the start says of $F ("" for nothing)
kinds=("loop|ln -s \"\$F.other\" \"\$F\"; ln -s \"\$F\" \"\$F.other\"|is a loop of symbolic links; it is not read"
  "FIFO|mkfifo \"\$F\"|is not a regular file; it is not read"
  "link to nothing|ln -s gone.xml \"\$F\"|"
  "folder|mkdir \"\$F\"|is not a regular file; it is not read")
for f in "${files[@]}"; do
  IFS='|' read -r file rel input <<<"$f"
  for k in "${kinds[@]}" "link to a device|ln -s /dev/zero \"\$F\"|is not a regular file; it is not read"; do
    IFS='|' read -r kind make told <<<"$k"
    [ "$kind" != "link to a device" ] || [ "$file" = "font cache" ] || continue
    name="$file as $kind"
    rm -rf "$T" && copy_tree "$T"
    # The font cache is made by a first start.
    [ "$file" != "font cache" ] || run --root "$T" --frames 20
    (cd "$(dirname "$T/$rel")" && F="$(basename "$rel")" && rm -rf "$F" && eval "$make") || fail "$name: the setup failed"
    run --root "$T" --frames 300 --input "$WORK/$input.txt" --trace "$WORK/trace.txt"
    [ "$STATUS" -eq 0 ] || fail "$name: exit status $STATUS: $(cat "$WORK/err")"
    grep -q "^[0-9]* screen MAIN$" "$WORK/trace.txt" || fail "$name: the main menu was not built"
    if [ -n "$told" ]; then
      [ "$(grep -cF "$T/$rel $told" "$WORK/err")" -eq 1 ] || fail "$name: not told once \"$told\": $(cat "$WORK/err")"
    else
      ! grep -q "$rel .*not read" "$WORK/err" || fail "$name: told as unread: $(cat "$WORK/err")"
    fi
    case "$file|$kind" in
      "options|FIFO"|"options|folder")
        grep -qF "the options could not be saved to $T/$rel: it is not a regular file" "$WORK/err" ||
          fail "$name: the refused save does not say why: $(cat "$WORK/err")" ;;
      "options|link to nothing")
        [ -L "$T/$rel" ] && music_off "$T/Options/gone.xml" || fail "$name: the file the link names was not saved" ;;
      "options|loop")
        [ ! -L "$T/$rel" ] && music_off "$T/$rel" || fail "$name: the save did not take the loop's place"
        grep -qF "$T/$rel is a loop of symbolic links; the file takes its place" "$WORK/err" ||
          fail "$name: the save did not say it: $(cat "$WORK/err")" ;;
      "font cache|folder")
        [ -d "$T/$rel" ] || fail "$name: the folder was replaced" ;;
      "font cache|"*)
        [ -f "$T/$rel" ] && [ ! -L "$T/$rel" ] && [ -s "$T/$rel" ] || fail "$name: not made again: $(ls -l "$T/Cache")"
        run --root "$T" --frames 20
        ! grep -q "font_cache" "$WORK/err" || fail "$name: told again: $(cat "$WORK/err")" ;;
    esac
  done
done
echo "ok"
