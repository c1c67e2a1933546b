# A data tree that tries to reach outside itself or to stall or swamp the
# game: links out of the tree in the cache and in the place of
# options.xml, FIFOs, folders and huge files in the place of files it
# reads, and a form file of huge panels. Each case starts, runs to its
# end, writes nothing outside the tree and says what it refused.
source "$(dirname "$0")/runner.bash"
# AUDIO SETUP, the music switch, APPLY, OK: one save of the options.
printf '%s\n' '60 move 400 191' '62 press left' '64 release left' '130 move 400 158' '132 press left' \
  '134 release left' '200 move 300 282' '202 press left' '204 release left' '220 move 310 568' \
  '222 press left' '224 release left' >"$WORK/save.txt"
printf '60 move 400 130\n62 press left\n64 release left\n' >"$WORK/newgame.txt"
mine="$WORK/outside/mine.txt"
outside_sum() { find "$WORK/outside" -type f -exec md5sum {} + 2>/dev/null | sort; }
music_off() { grep -q 'Name="Main\\Options\\Audio\\Music" Value="false"' "$1"; }

T="$WORK/t"
T0="$WORK/t0"
copy_tree "$T0"
# name | what it puts in the tree | input | what stderr must say
cases=(
  "cache link out|ln -s $mine Cache/form_MainForm_get_database_name.tmp|newgame|Cache/form_MainForm_get_database_name.tmp is a symbolic link; the file takes its place"
  "cache link in|ln -s ../Options/options.xml Cache/form_MainForm_get_table_names.tmp|newgame|Cache/form_MainForm_get_table_names.tmp is a symbolic link; the file takes its place"
  "options link out|rm Options/options.xml; cp $T0/Options/options.xml $mine; ln -s $mine Options/options.xml|save|Options/options.xml is a symbolic link to $mine, outside the data tree; the file takes its place"
  "cache FIFO|mkfifo Cache/form_MainForm_get_table_names.tmp|newgame|the cache entry $T/Cache/form_MainForm_get_table_names.tmp is not a regular file; it is made again"
  "options FIFO|rm Options/options.xml; mkfifo Options/options.xml|newgame|Options/options.xml is not a regular file; it is not read"
  "level folder|rm Levels/level_1.xml; mkdir Levels/level_1.xml|newgame|Levels/level_1.xml is not a regular file; it is not read"
  "picture FIFO|rm Textures/panel.bmp; mkfifo Textures/panel.bmp|newgame|the picture $T/Textures/panel.bmp is not a regular file; it is left out"
  "font of 200 MB|truncate -s 200M Fonts/verdana_14.eng|newgame|the font $T/Fonts/verdana_14.eng is larger than 24 MB; it is left out"
  "picture of 200 MB|truncate -s 200M Textures/panel.bmp|newgame|the picture $T/Textures/panel.bmp is larger than 24 MB; it is left out"
  "form of huge panels|python3 $WORK/panels.py Forms/form_MainForm.xml 1|newgame|form file $T/Forms/form_MainForm.xml: P0 is 8192 x 8192, larger than a control may be (2048 x 2048); 2048 x 2048 is used"
  "options folder link out|cp -r Options $WORK/outside/Options; rm -r Options; ln -s $WORK/outside/Options Options|save|the folder $T/Options leads out of the data tree through a link (to $WORK/outside/Options); nothing is saved there"
  "cache folder link out|mkdir $WORK/outside/Cache; rm -r Cache; ln -s $WORK/outside/Cache Cache|newgame|the folder $T/Cache leads out of the data tree through a link (to $WORK/outside/Cache); nothing is saved there"
  "no options|rm Options/options.xml Options/defaults.xml|newgame|no options can be read: the options file $T/Options/options.xml is missing and the default options $T/Options/defaults.xml is missing; the game starts with the shipped options"
  "options folder a file|rm -r Options; echo x >Options|newgame|no options can be read: the options folder $T/Options is not a folder; the game starts with the shipped options"
  "font cache folder|mkdir Cache/font_cache.xml|newgame|$T/Cache/font_cache.xml is not a regular file; it is not read"
  "list of its own table|sed -i 's/Items=\"MainFormItems\"/Items=\"D_Lists\"/' Forms/form_MainForm.xml|newgame|form file $T/Forms/form_MainForm.xml: MenuList names its own table D_Lists as its Items table"
)
cat >"$WORK/panels.py" <<'PY'
import sys
rows = "".join(f'<Record Height="8192" Left="{i}" Name="P{i}" Owner="XDesktop" Top="1" Type="xct_panel" Visible="true" Width="8192" ZOrder="{i + 1}" />\n' for i in range(int(sys.argv[2])))
open(sys.argv[1], "w").write('<?xml version="1.0" ?><Root>\n<Database Name="MainForm">\n<Table Name="A_Panels" ID="1">\n'
    '<Structure Name="A_PanelsStructure">\n' + "".join(f'<Field Name="{n}" Type="{t}"/>\n' for n, t in [
    ("Height", "xdtInteger"), ("Left", "xdtInteger"), ("Name", "xdtString"), ("Owner", "xdtString"), ("Top", "xdtInteger"),
    ("Type", "xdtEnum"), ("Visible", "xdtBoolean"), ("Width", "xdtInteger"), ("ZOrder", "xdtInteger")]) +
    '</Structure>\n' + rows + '</Table>\n</Database>\n</Root>')
PY
for row in "${cases[@]}"; do
  rm -rf "$T" "$WORK/outside" && mkdir -p "$WORK/outside" && echo "the player's own file" >"$mine"
  copy_tree "$T"
  IFS='|' read -r name setup input want <<<"$row"
  (cd "$T" && eval "$setup") || fail "$name: the setup failed"
  before="$(outside_sum)"
  # A stalled read would hold the run: the bound ends it.
  timeout 120 "$RUN" --root "$T" --frames 300 --input "$WORK/$input.txt" --trace "$WORK/trace.txt" \
    >"$WORK/out" 2>"$WORK/err"
  STATUS=$?
  [ "$STATUS" -ne 124 ] || fail "$name: the run stalled"
  [ "$STATUS" -eq 0 ] || fail "$name: exit status $STATUS: $(cat "$WORK/err")"
  grep -q "^[0-9]* screen MAIN$" "$WORK/trace.txt" || fail "$name: the main menu was not built"
  grep -qF "$want" "$WORK/err" || fail "$name: stderr does not say \"$want\": $(cat "$WORK/err")"
  [ "$(grep -cF "$want" "$WORK/err")" -eq 1 ] || fail "$name: said more than once: $(cat "$WORK/err")"
  case "$name" in
    "options link out")
      [ "$(outside_sum)" = "$before" ] || fail "$name: the file outside the tree changed"
      [ ! -L "$T/Options/options.xml" ] || fail "$name: the link stayed"
      music_off "$T/Options/options.xml" || fail "$name: the options were not saved in the tree" ;;
    "options folder link out")
      [ "$(outside_sum)" = "$before" ] || fail "$name: a file outside the tree changed"
      [ -z "$(ls "$WORK/outside/Options" | grep -v '^options.xml$\|^defaults.xml$\|^config3d.xml$')" ] ||
        fail "$name: something was made outside the tree: $(ls "$WORK/outside/Options")"
      grep -q "notice OPTIONS NOT SAVED" "$WORK/trace.txt" || fail "$name: the player was not told" ;;
    "no options"|"options folder a file")
      grep -q "notice NO OPTIONS CAN BE READ" "$WORK/trace.txt" || fail "$name: the player was not told"
      [ "$(outside_sum)" = "$before" ] || fail "$name: the file outside the tree changed" ;;
    "cache folder link out")
      [ -z "$(ls -A "$WORK/outside/Cache")" ] || fail "$name: the cache was written outside: $(ls "$WORK/outside/Cache")" ;;
    *) [ "$(outside_sum)" = "$before" ] || fail "$name: the file outside the tree changed: $(cat "$mine")" ;;
  esac
done

# A form whose controls ask for more canvas than a form may take in all is
# not loaded, and says what it asks; the game ends as a failed start.
T="$WORK/budget"
copy_tree "$T"
python3 "$WORK/panels.py" "$T/Forms/form_MainForm.xml" 6
run --root "$T" --frames 300 --trace "$WORK/trace.txt"
[ "$STATUS" -eq 1 ] || fail "budget: exit status $STATUS: $(cat "$WORK/err")"
grep -qF "form file $T/Forms/form_MainForm.xml asks for 25165824 pixels of control canvases, more than a form may take (12582912); it is not loaded" \
  "$WORK/err" || fail "budget: the form is not named: $(cat "$WORK/err")"
grep -q "notice CANNOT SHOW MAIN" "$WORK/trace.txt" || fail "budget: the player was not told"

# Controls that take more than their own width and height: children
# aligned to the whole of a large panel, and labels as wide as their
# captions. The first is refused whole, the second is cut where its
# canvases pass the budget; neither takes more than a few screens.
cat >"$WORK/taking.py" <<'PY'
import sys
kind = sys.argv[2]
fields = ["Align", "Caption", "FontName", "Height", "Left", "Name", "Owner", "Top", "Type", "Visible", "Width", "ZOrder"]
def record(**a):
    return "<Record " + " ".join(f'{k}="{v}"' for k, v in a.items()) + " />\n"
if kind == "aligned":
    rows = record(Height=2048, Left=0, Name="Big", Owner="XDesktop", Top=0, Type="xct_panel", Visible="true", Width=2048, ZOrder=1)
    rows += "".join(record(Align="xaClient", Height=1, Left=0, Name=f"C{i}", Owner="Big", Top=0, Type="xct_panel",
                           Visible="true", Width=1, ZOrder=i + 2) for i in range(40))
else:
    rows = "".join(record(Caption="W" * 200, FontName="\\Fonts\\machine_48.eng", Height=1, Left=0, Name=f"L{i}",
                          Owner="XDesktop", Top=0, Type="xct_label", Visible="true", Width=1, ZOrder=i + 1) for i in range(500))
open(sys.argv[1], "w").write('<?xml version="1.0" ?><Root>\n<Database Name="MainForm">\n<Table Name="A_Controls" ID="1">\n'
    '<Structure Name="A_ControlsStructure">\n' + "".join(f'<Field Name="{n}" Type="xdtString"/>\n' for n in fields) +
    '</Structure>\n' + rows + '</Table>\n</Database>\n</Root>')
PY
cat >"$WORK/peak.py" <<'PY'
import resource, subprocess, sys
with open(sys.argv[1], "w") as err:
    status = subprocess.run(sys.argv[3:], stdout=subprocess.DEVNULL, stderr=err).returncode
print(status, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024, file=open(sys.argv[2], "w"))
PY
# kind | exit status | what stderr says
for row in "aligned|1|form file $WORK/taking/Forms/form_MainForm.xml asks for 171966464 pixels of control canvases, more than a form may take \(12582912\); it is not loaded" \
  "captioned|0|form file $WORK/taking/Forms/form_MainForm.xml: L[0-9]+ takes its controls past 12582912 pixels of canvases; the rest of the form is left out"; do
  IFS='|' read -r kind want_status want <<<"$row"
  T="$WORK/taking"
  rm -rf "$T" && copy_tree "$T"
  python3 "$WORK/taking.py" "$T/Forms/form_MainForm.xml" "$kind"
  timeout -k 10 "$RUN_LIMIT" python3 "$WORK/peak.py" "$WORK/err" "$WORK/peak" "$RUN" --root "$T" --frames 60 \
    --trace "$WORK/trace.txt"
  read -r status megabytes <"$WORK/peak"
  [ "$status" -eq "$want_status" ] || fail "$kind: exit status $status: $(cat "$WORK/err")"
  grep -qE "$want" "$WORK/err" || fail "$kind: the form is not named: $(cat "$WORK/err")"
  [ "$megabytes" -lt 512 ] || fail "$kind: the game took $megabytes MB"
done

# A picture name without a leading separator names a file below the tree,
# never one beside it in a sibling whose name starts with the tree's.
T="$WORK/t"
rm -rf "$T" "$WORK/t2" "$WORK/t_evil.bmp"
copy_tree "$T"
mkdir "$WORK/t2" "$T/2"
for f in "$WORK/t2/secret.bmp" "$WORK/t_evil.bmp" "$T/2/secret.bmp" "$T/_evil.bmp"; do echo "no picture" >"$f"; done
sed -i '0,/Texture="\\Textures\\panel.bmp"/s//Texture="2\\secret.bmp"/' "$T/Forms/form_MainForm.xml"
sed -i '0,/Texture="\\Textures\\panel.bmp"/s//Texture="_evil.bmp"/' "$T/Forms/form_MainForm.xml"
grep -qF 'Texture="_evil.bmp"' "$T/Forms/form_MainForm.xml" || fail "sibling: the setup failed"
run --root "$T" --frames 60 --trace "$WORK/trace.txt"
[ "$STATUS" -eq 0 ] || fail "sibling: exit status $STATUS: $(cat "$WORK/err")"
! grep -qF -e "$WORK/t2" -e "$WORK/t_evil" "$WORK/err" || fail "sibling: a file beside the tree was read: $(cat "$WORK/err")"
for f in "$T/2/secret.bmp" "$T/_evil.bmp"; do
  grep -qF "the picture $f does not read as a picture" "$WORK/err" || fail "sibling: $f was not the file tried: $(cat "$WORK/err")"
done

# Damaged options and scores behind folder links out of the tree stay as
# they are: nothing is moved aside there, and the player is told.
T="$WORK/t"
rm -rf "$T" "$WORK/outside" && mkdir -p "$WORK/outside"
copy_tree "$T"
for d in Options HighScore; do mv "$T/$d" "$WORK/outside/$d" && ln -s "$WORK/outside/$d" "$T/$d"; done
echo "<Root><Database" >"$WORK/outside/Options/options.xml"
echo "<Root><Database" >"$WORK/outside/HighScore/high_score.xml"
before="$(outside_sum)"
run --root "$T" --frames 300 --input "$WORK/save.txt" --trace "$WORK/trace.txt"
[ "$STATUS" -eq 0 ] || fail "damaged behind links: exit status $STATUS: $(cat "$WORK/err")"
[ "$(outside_sum)" = "$before" ] || fail "damaged behind links: a file outside the tree changed"
[ -z "$(ls "$WORK/outside/Options" "$WORK/outside/HighScore" | grep -v '\.xml$\|:$\|^$')" ] ||
  fail "damaged behind links: something was made outside the tree: $(ls "$WORK/outside/Options" "$WORK/outside/HighScore")"
for d in Options HighScore; do
  grep -qF "the folder $T/$d leads out of the data tree through a link (to $WORK/outside/$d); the damaged file there is left as it is" \
    "$WORK/err" || fail "damaged behind links: $d is not named: $(cat "$WORK/err")"
done
grep -q "notice OPTIONS FILE DAMAGED" "$WORK/trace.txt" || fail "damaged behind links: the player was not told"
for told in "options file $T/Options/options.xml does not read; it is left as it is and the defaults are used" \
  "high-score file $T/HighScore/high_score.xml does not read; it is left as it is and the table starts empty"; do
  grep -qF "$told" "$WORK/err" || fail "damaged behind links: not told \"$told\": $(cat "$WORK/err")"
done

# On a nearly full disk the cache yields the last space to the player's
# saves: nothing is cached, and the options are saved. The disk is a small
# file system of the test's own, where one can be mounted.
if unshare -m true 2>/dev/null; then
  T="$WORK/full"
  mkdir "$T"
  unshare -m bash -c '
    T="$1"; RUN="$2"; TREE="$3"; WORK="$4"
    size=$(( $(du -sk "$TREE" | cut -f1) + 3072 ))
    mount -t tmpfs -o "size=${size}k" tmpfs "$T" || exit 3
    cp -r "$TREE/." "$T/" && rm -rf "$T/Cache"/*
    timeout 120 "$RUN" --root "$T" --frames 300 --input "$WORK/save.txt" >"$WORK/out" 2>"$WORK/err" || exit 4
    grep -q "Name=\"Main\\\\Options\\\\Audio\\\\Music\" Value=\"false\"" "$T/Options/options.xml" || exit 5
    [ -z "$(ls -A "$T/Cache")" ] || { ls "$T/Cache" >"$WORK/cached"; exit 6; }
  ' - "$T" "$RUN" "$TREE" "$WORK"
  case $? in
    0) ;;
    3) echo "nearly full disk: no file system can be mounted here; not checked" ;;
    4) fail "nearly full disk: the run failed: $(cat "$WORK/err")" ;;
    5) fail "nearly full disk: the options were not saved: $(cat "$WORK/err")" ;;
    6) fail "nearly full disk: the cache took space: $(cat "$WORK/cached")" ;;
    *) fail "nearly full disk: the check failed" ;;
  esac
else
  echo "nearly full disk: no mount namespace here; not checked"
fi

# A link inside the tree is still followed: the file it leads to is saved.
T="$WORK/inside"
copy_tree "$T"
mkdir "$T/Options/mine" && mv "$T/Options/options.xml" "$T/Options/mine/options.xml"
ln -s mine/options.xml "$T/Options/options.xml"
run --root "$T" --frames 300 --input "$WORK/save.txt"
[ "$STATUS" -eq 0 ] || fail "link inside: exit status $STATUS: $(cat "$WORK/err")"
[ -L "$T/Options/options.xml" ] || fail "link inside: the link was replaced"
music_off "$T/Options/mine/options.xml" || fail "link inside: the file the link leads to was not saved"
! grep -q "symbolic link" "$WORK/err" || fail "link inside: $(cat "$WORK/err")"
echo "ok"
