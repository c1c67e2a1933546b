# Damaged options and high-score files: the program starts, keeps each
# file beside itself untouched, says so once on stderr and on the screen,
# and runs on the shipped defaults. Then a table of damaged files of every
# other kind, each told in one line that names it, and never with a
# path in the "\" form the system uses inside.
source "$(dirname "$0")/runner.bash"
copy_tree "$WORK/t"
opts="$WORK/t/Options/options.xml"
head -c -20 "$opts" >"$WORK/cut" && cp "$WORK/cut" "$opts"
printf '<?xml version="1.0" ?><Root><Database Name="HighScore"><Table' >"$WORK/t/HighScore/high_score.xml"
cp "$WORK/t/HighScore/high_score.xml" "$WORK/scores_cut"
run --root "$WORK/t" --frames 80 --trace "$WORK/trace.txt" --shot "70:$WORK/damaged.png"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/err")"
cmp -s "$WORK/cut" "$opts.damaged" || fail "the damaged options were not kept as they were"
cmp -s "$WORK/scores_cut" "$WORK/t/HighScore/high_score.xml.damaged" || fail "the damaged high scores were not kept"
[ "$(grep -c "options file .* does not read" "$WORK/err")" -eq 1 ] || fail "want one options line: $(cat "$WORK/err")"
[ "$(grep -c "high-score file .* does not read" "$WORK/err")" -eq 1 ] || fail "want one high-score line: $(cat "$WORK/err")"
[ "$(png_size "$WORK/damaged.png")" = "800x600" ] || fail "the defaults did not give 800 by 600"
grep -q "notice OPTIONS FILE DAMAGED" "$WORK/trace.txt" || fail "no notice on the screen: $(grep notice "$WORK/trace.txt")"
grep -qF "options file $WORK/t/Options/options.xml does not read; it is kept as $WORK/t/Options/options.xml.damaged" \
  "$WORK/err" || fail "the options line does not name the files with /: $(cat "$WORK/err")"
grep -qF "high-score file $WORK/t/HighScore/high_score.xml does not read; it is kept as $WORK/t/HighScore/high_score.xml.damaged" \
  "$WORK/err" || fail "the high-score line does not name the files with /: $(cat "$WORK/err")"
keep "$WORK/damaged.png"

# A file the player may not read is told so and left as it is, and no save
# replaces it. As root every file reads, so the run is then the player's,
# under another user.
as_player() {
  if [ "$(id -u)" -ne 0 ]; then "$@"; return; fi
  setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
}
if [ "$(id -u)" -ne 0 ] || command -v setpriv >/dev/null; then
  T="$WORK/unreadable"
  copy_tree "$T"
  sed 's/Name="Options"/Name="HighScore"/' "$T/Options/defaults.xml" >"$T/HighScore/high_score.xml"
  cp "$T/Options/options.xml" "$WORK/options_before"
  cp "$T/HighScore/high_score.xml" "$WORK/scores_before"
  mkdir "$WORK/player"
  if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$WORK" && chown -R 65534:65534 "$T" "$WORK/player"
  fi
  # The player's own files, which the player has made unreadable.
  chmod 000 "$T/Options/options.xml" "$T/HighScore/high_score.xml"
  # OK on the two notices; AUDIO SETUP, the music switch, APPLY: one save
  # of the options.
  printf '%s\n' '30 move 400 351' '32 press left' '34 release left' '44 press left' '46 release left' \
    '120 move 400 191' '122 press left' '124 release left' '190 move 400 158' '192 press left' \
    '194 release left' '260 move 300 282' '262 press left' '264 release left' '280 move 310 568' \
    '282 press left' '284 release left' >"$WORK/save.txt"
  as_player timeout -k 10 "$RUN_LIMIT" "$RUN" --root "$T" --frames 360 --input "$WORK/save.txt" \
    --trace "$WORK/player/trace.txt" >"$WORK/out" 2>"$WORK/err"
  STATUS=$?
  chmod 644 "$T/Options/options.xml" "$T/HighScore/high_score.xml"
  [ "$STATUS" -eq 0 ] || fail "unreadable: exit status $STATUS: $(cat "$WORK/err")"
  for row in "options file $T/Options/options.xml cannot be read; it is left as it is and the defaults are used" \
             "high-score file $T/HighScore/high_score.xml cannot be read; it is left as it is and the table starts empty" \
             "the options could not be saved to $T/Options/options.xml: it cannot be read, so it is left as it is"; do
    [ "$(grep -cF "$row" "$WORK/err")" -eq 1 ] || fail "unreadable: want once \"$row\": $(cat "$WORK/err")"
  done
  ! grep -q "DAMAGED\|does not read" "$WORK/err" "$WORK/player/trace.txt" || fail "unreadable: told as damaged: $(cat "$WORK/err")"
  grep -q "notice OPTIONS FILE CANNOT BE READ" "$WORK/player/trace.txt" || fail "unreadable: not told on the screen"
  cmp -s "$WORK/options_before" "$T/Options/options.xml" || fail "unreadable: the options file was replaced"
  cmp -s "$WORK/scores_before" "$T/HighScore/high_score.xml" || fail "unreadable: the high-score file was replaced"
  [ -z "$(ls "$T/Options" "$T/HighScore" | grep damaged)" ] || fail "unreadable: a file was kept aside"

  # An options folder the player may not read: told, and the game starts
  # in its window; a font cache the player may not read is made again
  # once; a save into a read-only folder names the system's reason.
  chmod 000 "$T/Options"
  [ -s "$T/Cache/font_cache.xml" ] || fail "unreadable: the first run made no font cache"
  chmod 000 "$T/Cache/font_cache.xml"
  as_player timeout -k 10 "$RUN_LIMIT" "$RUN" --root "$T" --frames 60 --trace "$WORK/player/trace.txt" \
    >"$WORK/out" 2>"$WORK/err"
  STATUS=$?
  chmod 755 "$T/Options"
  [ "$STATUS" -eq 0 ] || fail "unreadable folder: exit status $STATUS: $(cat "$WORK/err")"
  row="no options can be read: the options file $T/Options/options.xml cannot be read and the default options $T/Options/defaults.xml cannot be read; the game starts with the shipped options"
  grep -qF "$row" "$WORK/err" || fail "unreadable folder: want \"$row\": $(cat "$WORK/err")"
  grep -q "notice NO OPTIONS CAN BE READ" "$WORK/player/trace.txt" || fail "unreadable folder: not told on the screen"
  [ -r "$T/Cache/font_cache.xml" ] && [ -s "$T/Cache/font_cache.xml" ] ||
    fail "unreadable font cache: it was not made again: $(ls -l "$T/Cache")"
  as_player timeout -k 10 "$RUN_LIMIT" "$RUN" --root "$T" --frames 60 >"$WORK/out" 2>"$WORK/err"
  ! grep -q "font width cache" "$WORK/err" || fail "unreadable font cache: told again: $(cat "$WORK/err")"
  chmod 555 "$T/Options"
  as_player timeout -k 10 "$RUN_LIMIT" "$RUN" --root "$T" --frames 360 --input "$WORK/save.txt" \
    >"$WORK/out" 2>"$WORK/err"
  chmod 755 "$T/Options"
  row="the options could not be saved to $T/Options/options.xml: no file can be made in the folder $T/Options (Permission denied)"
  grep -qF "$row" "$WORK/err" || fail "read-only folder: want \"$row\": $(cat "$WORK/err")"
  # A level file the player may not read is told so, not as missing.
  chmod 000 "$T/Levels/level_1.xml"
  printf '60 move 400 130\n62 press left\n64 release left\n' >"$WORK/player/newgame.txt"
  as_player timeout -k 10 "$RUN_LIMIT" "$RUN" --root "$T" --frames 200 --input "$WORK/player/newgame.txt" \
    >"$WORK/out" 2>"$WORK/err"
  chmod 644 "$T/Levels/level_1.xml"
  grep -qF "level_1 cannot be played: $T/Levels/level_1.xml: the level file cannot be read" "$WORK/err" ||
    fail "unreadable level: $(cat "$WORK/err")"
  # A high-score folder the player may not read: the table starts empty,
  # and the player is told so.
  chmod 000 "$T/HighScore"
  as_player timeout -k 10 "$RUN_LIMIT" "$RUN" --root "$T" --frames 60 --trace "$WORK/player/trace.txt" \
    >"$WORK/out" 2>"$WORK/err"
  chmod 755 "$T/HighScore"
  row="high-score file $T/HighScore/high_score.xml cannot be read; it is left as it is and the table starts empty"
  grep -qF "$row" "$WORK/err" || fail "unreadable scores folder: want \"$row\": $(cat "$WORK/err")"
  grep -q "notice SCORES FILE CANNOT BE READ" "$WORK/player/trace.txt" || fail "unreadable scores folder: not told on the screen"
else
  echo "unreadable files: no setpriv to run as a player; not checked"
fi

# Files the program only reads are never moved aside: a damaged settings
# file of device 3 stays as it is, is named, and is named again next time.
copy_tree "$WORK/d3"
d3="$WORK/d3/Options/config3d.xml"
head -c -30 "$d3" >"$WORK/d3_cut" && cp "$WORK/d3_cut" "$d3"
for attempt in 1 2; do
  run --root "$WORK/d3" --device 3 --frames 5
  [ "$STATUS" -ne 0 ] || fail "device 3 started on a damaged settings file"
  grep -q "settings file of device 3, .*/Options/config3d.xml, does not read" "$WORK/err" || fail "the file is not named: $(cat "$WORK/err")"
  cmp -s "$WORK/d3_cut" "$d3" || fail "the damaged settings file was moved or changed"
  [ -z "$(ls "$WORK/d3/Options" | grep damaged)" ] || fail "something was kept aside: $(ls "$WORK/d3/Options")"
done

# name | what is damaged (run in the tree) | runner arguments | the one line
cut() { head -c "$1" "$2" >"$2.cut" && mv "$2.cut" "$2"; }
render_device() { sed -i "s/RenderDevice\" Value=\"1\"/RenderDevice\" Value=\"${1:-7}\"/" Options/config3d.xml; }
cheat_scores() {
  printf '%s\n' '<?xml version="1.0" ?><Root>' '<Database Name="HighScore">' '<Table Name="Options" ID="0">' \
    '<Structure Name="OptionsStructure">' '<Field Name="Name" Type="xdtString"/>' '<Field Name="Value" Type="xdtString"/>' \
    '</Structure>' '<Record Name="Cheat" Value="-2147483649" />' '<Record Name="Ann" Value="500" />' '</Table>' \
    '</Database>' >HighScore/high_score.xml
  printf '</Root>' >>HighScore/high_score.xml
}
# A first start fills the cache, so that its entries can be damaged.
prime() { "$RUN" --root . --frames 5 >/dev/null 2>&1; }
drop_width_field() { prime && sed -i '0,/<Field Name="Width"/{/<Field Name="Width"/d}' Cache/font_cache.xml; }
cut_entry() { prime && head -c -10 "Cache/$1" >"Cache/$1.cut" && mv "Cache/$1.cut" "Cache/$1"; }
tiny_png() {
  python3 -c "import sys,zlib,struct
c=lambda k,d: struct.pack('>I',len(d))+k+d+struct.pack('>I',zlib.crc32(k+d)&0xffffffff)
sys.stdout.buffer.write(b'\x89PNG\r\n\x1a\n'+c(b'IHDR',struct.pack('>IIBBBBB',4,4,8,2,0,0,0))+c(b'IDAT',zlib.compress((b'\0'+b'\x50'*12)*4))+c(b'IEND',b''))" >"$1"
}
T="$WORK/kinds"
rows=(
  "font width cache|drop_width_field|--frames 60|the font width cache $T/Cache/font_cache.xml has a table "
  "cache entry cut short|cut_entry form_MainForm_get_table_datasets.tmp|--frames 60|the cache entry $T/Cache/form_MainForm_get_table_datasets.tmp does not read whole; it is made again"
  "font that is another picture|tiny_png Fonts/verdana_bold_24.eng|--frames 60|the font $T/Fonts/verdana_bold_24.eng is a picture of 4 x 4, not a strip of 95 glyphs of 24 pixels; it is left out"
  "font link loop|rm Fonts/verdana_bold_24.eng; ln -s loop.eng Fonts/verdana_bold_24.eng; ln -s verdana_bold_24.eng Fonts/loop.eng|--frames 60|the font $T/Fonts/verdana_bold_24.eng is a loop of symbolic links; it is left out"
  "options without Value|sed -i '/<Field Name=\"Value\"/d' Options/options.xml|--frames 60|the options file $T/Options/options.xml does not read; it is kept as $T/Options/options.xml.damaged and the defaults are used"
  "environment.xml folder|rm environment.xml; mkdir environment.xml|--frames 5|environment.xml is not a regular file in $T"
  "environment.xml link loop|rm environment.xml; ln -s environment.xml environment.xml|--frames 5|environment.xml is a loop of symbolic links in $T"
  "config3d.xml FIFO|rm Options/config3d.xml; mkfifo Options/config3d.xml|--device 3 --frames 5|the settings file of device 3, $T/Options/config3d.xml, is not a regular file"
  "style sheet include|truncate -s 200M XXMLDatabase/Default/escape.xsl|--frames 60|the style sheet $T/XXMLDatabase/Default/escape.xsl is larger than 4 MB (included by $T/XXMLDatabase/Default/get_database_name.xsl)"
  "font|cut 900 Fonts/verdana_bold_24.eng|--frames 60|the font $T/Fonts/verdana_bold_24.eng does not read as a picture; it is left out"
  "font gone|rm Fonts/verdana_bold_24.eng|--frames 60|the font $T/Fonts/verdana_bold_24.eng is missing; it is left out"
  "picture|cut 100 Textures/panel.bmp|--frames 60|the picture $T/Textures/panel.bmp does not read as a picture; it is left out"
  "style sheet|cut 200 XXMLDatabase/Default/get_table_datasets.xsl|--frames 60|the style sheet $T/XXMLDatabase/Default/get_table_datasets.xsl does not load"
  "render device|render_device|--device 3 --frames 5|the settings file of device 3, $T/Options/config3d.xml, names the render device \"7\""
  "render device 2x|render_device 2x|--device 3 --frames 5|names the render device \"2x\", which is not a number"
  "render device 1e9|render_device 1e9|--device 3 --frames 5|names the render device \"1e9\", which is not a number"
  "config3d.xml gone|rm Options/config3d.xml|--device 3 --frames 5|quellmark: the display could not be set up: the graphic device could not be started"
  "score beyond 32 bits|cheat_scores|--frames 60|$T/HighScore/high_score.xml: the score \"-2147483649\" of \"Cheat\" is beyond the range of a score; -2147483648 is used"
  "environment.xml|rm environment.xml|--frames 5|environment.xml is missing in $T"
)
for row in "${rows[@]}"; do
  IFS='|' read -r name damage arguments want <<<"$row"
  rm -rf "$T"
  copy_tree "$T"
  (cd "$T" && eval "$damage") || fail "$name: the damage failed"
  run --root "$T" $arguments
  grep -qF "$want" "$WORK/err" || fail "$name: stderr does not say \"$want\": $(cat "$WORK/err")"
  if [ "${name#style sheet}" != "$name" ]; then
    # The sheet is the one cause named; what follows says what it costs
    # (the main menu cannot be built), blaming no other file.
    grep -qF "$want" <<<"$(head -1 "$WORK/err")" || fail "$name: the first line is not the sheet's: $(cat "$WORK/err")"
    ! grep -qE 'defaults\.xml|background|picture' "$WORK/err" || fail "$name: blames another file: $(cat "$WORK/err")"
  else
    [ "$(grep -c . "$WORK/err")" -eq 1 ] || [ "${name#render device}" != "$name" ] || [ "${name#config3d}" != "$name" ] ||
      fail "$name: want one line: $(cat "$WORK/err")"
  fi
  ! grep -qF "${T//\//\\}" "$WORK/err" || fail "$name: a path with \\: $(cat "$WORK/err")"
done
echo "ok"
