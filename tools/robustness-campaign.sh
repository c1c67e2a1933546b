#!/usr/bin/env bash
# Damaged files, random input and kills during saves, on copies of a built
# tree: prints one line per case and the totals.
#   tools/robustness-campaign.sh BUILD_DIR [damage|random|kills|trees|display|memory|hostile|links|numbers|cache|forms|fonts|unreadable|folders|sheets|stopped-wm|answers|pictures|siblings|damaged-links|budgets|unshowable|no-options|file-kinds|fast-typing|list-boxes|options-table|odd-values|all] [SCALE]
# SCALE multiplies the random frames and the kills (default 1).
# Each part ends with lines "PART: figures", which
#   grep -E '^(damage|random|kills|trees|display|memory|hostile|links|numbers|cache|forms|fonts|unreadable|folders|sheets|stopped wm|answers|pictures|siblings|damaged-links|budgets|unshowable|no-options|file-kinds|fast typing|list-boxes|options-table|odd-values): '
# picks from two runs' outputs to compare.
set -uo pipefail
build="$(cd "${1:?build folder}" && pwd)"
part="${2:-all}"
scale="${3:-1}"
RUN="$build/quellmark-run"
QMDATA="$build/tools/qmdata/qmdata"
TREE="$build/tree"
WORK="$(mktemp -d)"
trap 'declare -F stop_display >/dev/null && stop_display; rm -rf "$WORK"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

fresh_tree() {
  rm -rf "$1" && cp -r "$TREE" "$1" && rm -rf "$1/Cache" && mkdir "$1/Cache"
}

# NEW GAME from the main menu, so the first level is read as well.
printf '60 move 400 130\n62 press left\n64 release left\n' >"$WORK/newgame.txt"

damage() {
  local file="$1" mode="$2" size
  size=$(stat -c %s "$file" 2>/dev/null || echo 0)
  case "$mode" in
    cut20) head -c -20 "$file" >"$file.t" ;;
    half) head -c $((size / 2)) "$file" >"$file.t" ;;
    onebyte) head -c 1 "$file" >"$file.t" ;;
    empty) : >"$file.t" ;;
    flip) python3 -c "import sys;b=bytearray(open(sys.argv[1],'rb').read());i=len(b)//3;b[i]^=0x55;open(sys.argv[2],'wb').write(b)" "$file" "$file.t" ;;
    doctype) sed '1s/?>/?><!DOCTYPE Root [<!ENTITY e SYSTEM "\/etc\/passwd">]>/' "$file" >"$file.t" ;;
    latin1) sed '0,/Name="/s/Name="/Name="\xff\xfe/' "$file" >"$file.t" ;;
    wide) sed '0,/Name="/s/Name="/Name="\xe2\x82\xac;|\&#8364;/' "$file" >"$file.t" ;;
    huge) { cat "$file"; head -c $((5 << 20)) /dev/zero | tr '\0' ' '; } >"$file.t" ;;
    gone) rm -f "$file"; return ;;
  esac
  mv "$file.t" "$file"
}

run_damage() {
  local files=(Options/options.xml HighScore/high_score.xml Levels/level_1.xml Forms/form_MainForm.xml
               environment.xml XXMLDatabase/Default/get_table_names.xsl XXMLDatabase/Default/escape.xsl
               Fonts/verdana_bold_24.eng Textures/panel.bmp)
  local modes=(cut20 half onebyte empty flip doctype latin1 wide huge gone)
  local cases=0 crashes=0 sanitizer=0 kept=0 told=0 ran=0 refused=0 named=0 silent=0 backslash=0
  for f in "${files[@]}"; do
    for m in "${modes[@]}"; do
      local t="$WORK/d"
      fresh_tree "$t"
      # A high-score file to damage.
      [ -e "$t/HighScore/high_score.xml" ] || sed 's/Name="Options"/Name="HighScore"/' "$t/Options/defaults.xml" >"$t/HighScore/high_score.xml"
      damage "$t/$f" "$m"
      "$RUN" --root "$t" --frames 160 --input "$WORK/newgame.txt" --trace "$WORK/trace" >"$WORK/out" 2>"$WORK/err"
      local status=$? outcome
      cases=$((cases + 1))
      if grep -q "AddressSanitizer\|runtime error\|LeakSanitizer" "$WORK/err"; then
        sanitizer=$((sanitizer + 1)); outcome="SANITIZER"
      elif [ "$status" -ge 128 ]; then
        crashes=$((crashes + 1)); outcome="CRASH $status"
      elif [ "$status" -ne 0 ]; then
        refused=$((refused + 1)); outcome="stopped with a reason: $(head -n 1 "$WORK/err")"
      else
        ran=$((ran + 1)); outcome="ran"
      fi
      if ls "$t/$f".damaged* >/dev/null 2>&1; then kept=$((kept + 1)); outcome="$outcome, kept aside"; fi
      if grep -q " notice " "$WORK/trace" 2>/dev/null; then told=$((told + 1)); outcome="$outcome, told on screen"; fi
      if grep -qF "${f##*/}" "$WORK/err"; then named=$((named + 1)); outcome="$outcome, named on stderr"
      elif [ "$status" -eq 0 ] && ! [ -s "$WORK/err" ]; then silent=$((silent + 1)); outcome="$outcome, SILENT"; fi
      if grep -qF "${t//\//\\}" "$WORK/err"; then backslash=$((backslash + 1)); outcome="$outcome, A PATH WITH \\"; fi
      echo "damage $f $m: $outcome"
    done
  done
  echo "damage: $cases cases: $ran ran, $refused stopped with a reason, $crashes crashes, $sanitizer sanitizer reports; $kept kept aside, $told told on screen, $named named the file on stderr, $silent ran without a word, $backslash named a path with \\"
}

run_random() {
  local seeds=$((3 * scale)) frames=20000 total=0 bad=0
  grep -q "__asan_init" "$RUN" && frames=4000
  for seed in $(seq 1 "$seeds"); do
    awk -v n="$frames" -v seed="$seed" -f "$(dirname "$0")/random-input.awk" >"$WORK/input.txt"
    fresh_tree "$WORK/r"
    # Saves that fail: the options and scores folders are files.
    if [ $((seed % 3)) -eq 0 ]; then
      rm -rf "$WORK/r/HighScore" && : >"$WORK/r/HighScore"
    fi
    "$RUN" --root "$WORK/r" --frames "$frames" --input "$WORK/input.txt" --stats >"$WORK/out" 2>"$WORK/err"
    local status=$? ran
    ran=$(grep -o "frames [0-9]*" "$WORK/out" | sed -n 1p | cut -d' ' -f2)
    total=$((total + ${ran:-$frames}))
    if [ "$status" -ne 0 ] || grep -q "AddressSanitizer\|runtime error" "$WORK/err"; then
      bad=$((bad + 1)); echo "random seed $seed: status $status: $(tail -n 3 "$WORK/err")"
    else
      echo "random seed $seed: ${ran:-$frames} frames, ok"
    fi
  done
  echo "random: $total frames in $seeds runs, $bad failed"
}

run_kills() {
  local kills=$((100 * scale)) torn=0 old=0 new=0 stray_before=0 stray_after=0
  local dir="$WORK/k"
  mkdir -p "$dir"
  # Two versions of a large file, each written whole through the store.
  python3 - "$dir" <<'PY'
import json, sys
d = sys.argv[1]
for tag in ("a", "b"):
    records = [[f"Main\\Key{i}", f"{tag}{i}" * 20] for i in range(4000)]
    db = {"name": "Options", "tables": [{"name": "Options", "id": 0,
          "fields": [{"name": "Name", "type": "xdtString"}, {"name": "Value", "type": "xdtString"}],
          "records": records}]}
    json.dump(db, open(f"{d}/{tag}.json", "w"))
PY
  "$QMDATA" build "$dir/a.json" "$dir/a.xml" && "$QMDATA" build "$dir/b.json" "$dir/b.xml" || { echo "kills: qmdata failed"; return; }
  cp "$dir/a.xml" "$dir/options.xml"
  for i in $(seq 1 "$kills"); do
    "$QMDATA" build "$dir/b.json" "$dir/options.xml" >/dev/null 2>&1 &
    local pid=$!
    # A save takes about a fifth of a second, its write and rename last.
    sleep "0.$(printf %03d $((120 + RANDOM % 130)))"
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    if cmp -s "$dir/options.xml" "$dir/a.xml"; then old=$((old + 1))
    elif cmp -s "$dir/options.xml" "$dir/b.xml"; then new=$((new + 1))
    else torn=$((torn + 1)); echo "kill $i: options.xml is torn"; cp "$dir/a.xml" "$dir/options.xml"
    fi
    stray_before=$((stray_before + $(ls "$dir" | grep -c '^options\.xml\.new-')))
    # The next save removes what the killed one left.
    "$QMDATA" build "$dir/a.json" "$dir/options.xml" >/dev/null 2>&1
    stray_after=$((stray_after + $(ls "$dir" | grep -c '^options\.xml\.new-')))
  done
  echo "kills: $kills during saves: $old found the file before the save, $new after it, $torn torn; $stray_before temporaries left by the kills, $stray_after left after the next save"
}

# Saves over an options.xml that is a symbolic link: AUDIO SETUP, the
# music switch, APPLY, OK, through the real program. A link into the tree
# stays and its file holds the new value; a link out of the tree is
# replaced by the file, and the file outside is left as it was. Cache
# entries that are links, in or out, are replaced and lead nowhere.
run_links() {
  local cases=0 kept=0 replaced=0 lost=0 escaped=0 crashes=0
  printf '%s\n' '60 move 400 191' '62 press left' '64 release left' '130 move 400 158' '132 press left' \
    '134 release left' '200 move 300 282' '202 press left' '204 release left' '220 move 310 568' \
    '222 press left' '224 release left' '260 move 500 568' '262 press left' '264 release left' >"$WORK/audio.txt"
  local l="$WORK/l"
  for where in "same folder" "another folder" "relative, another folder" "a link to a link" "not there yet" \
               "relative, out of the tree" "cache entry out" "cache entry in"; do
    fresh_tree "$l"
    rm -rf "$WORK/elsewhere" && mkdir -p "$WORK/elsewhere" && echo "the player's file" >"$WORK/elsewhere/mine.txt"
    local opts="$l/Options/options.xml" file inside=1
    case "$where" in
      "same folder") file="$l/Options/player.xml"; mv "$opts" "$file"; ln -s player.xml "$opts" ;;
      "another folder") file="$WORK/elsewhere/options.xml"; inside=0; mv "$opts" "$file"; ln -s "$file" "$opts" ;;
      "relative, another folder") file="$l/mine/options.xml"; mkdir -p "$l/mine"; mv "$opts" "$file"; ln -s ../mine/options.xml "$opts" ;;
      "a link to a link") file="$WORK/elsewhere/options.xml"; inside=0; mv "$opts" "$file"; ln -s "$file" "$WORK/elsewhere/hop"; ln -s "$WORK/elsewhere/hop" "$opts" ;;
      "not there yet") file="$WORK/elsewhere/new.xml"; inside=0; rm "$opts"; ln -s "$file" "$opts" ;;
      "relative, out of the tree") file="$WORK/elsewhere/options.xml"; inside=0; mv "$opts" "$file"; ln -s ../../elsewhere/options.xml "$opts" ;;
      "cache entry out") file=""; ln -s "$WORK/elsewhere/mine.txt" "$l/Cache/form_MainForm_get_database_name.tmp" ;;
      "cache entry in") file=""; ln -s ../Levels/level_1.xml "$l/Cache/form_MainForm_get_table_names.tmp" ;;
    esac
    local sums; sums="$(find "$WORK/elsewhere" -type f -exec md5sum {} + | sort; md5sum "$l/Levels/level_1.xml")"
    "$RUN" --root "$l" --frames 300 --input "$WORK/audio.txt" >"$WORK/out" 2>"$WORK/err"
    local status=$? outcome
    cases=$((cases + 1))
    local after; after="$(find "$WORK/elsewhere" -type f -exec md5sum {} + | sort; md5sum "$l/Levels/level_1.xml")"
    if [ "$status" -ge 128 ] || grep -q "AddressSanitizer\|runtime error" "$WORK/err"; then
      crashes=$((crashes + 1)); outcome="CRASH $status"
    elif [ "$inside" -eq 0 ] && [ "$(echo "$sums" | grep -v /new.xml)" != "$(echo "$after" | grep -v /new.xml)" -o -e "$WORK/elsewhere/new.xml" ]; then
      escaped=$((escaped + 1)); outcome="WROTE OUTSIDE THE TREE"
    elif [ -z "$file" ] && [ "$sums" != "$after" ]; then
      escaped=$((escaped + 1)); outcome="A CACHE ENTRY WROTE THROUGH ITS LINK"
    elif [ -z "$file" ]; then
      replaced=$((replaced + 1)); outcome="the cache link was replaced: $(head -n 1 "$WORK/err")"
    elif [ "$inside" -eq 1 ] && [ -L "$opts" ] && grep -q 'Name="Main\\Options\\Audio\\Music" Value="false"' "$file" 2>/dev/null; then
      kept=$((kept + 1)); outcome="the link stays, its file saved"
    elif [ "$inside" -eq 0 ] && [ ! -L "$opts" ] && grep -q 'Name="Main\\Options\\Audio\\Music" Value="false"' "$opts"; then
      replaced=$((replaced + 1)); outcome="the link out of the tree was replaced by the saved file: $(head -n 1 "$WORK/err")"
    else
      lost=$((lost + 1)); outcome="LOST: $( [ -L "$opts" ] && echo "link stays" || echo "link replaced"), $(grep -o 'Audio\\Music" Value="[a-z]*"' "$opts" 2>/dev/null || echo "no file")"
    fi
    echo "link $where: $outcome"
  done
  echo "links: $cases saves over links: $kept links into the tree kept and saved, $replaced links replaced by the file, $escaped wrote outside the tree or through a cache link, $lost lost, $crashes crashes"
}

# ---- One game per tree, lost X connections, no display, memory over
# ---- screen visits, hostile files that stall.

# Plain runs of the real program take the tree's saved files; their sums.
saved_sums() { (cd "$1" && find Options HighScore -type f 2>/dev/null | sort | xargs -r md5sum); }

run_trees() {
  local trials=$((3 * scale)) refused=0 started=0 lost=0 bad=0
  for i in $(seq 1 "$trials"); do
    local t="$WORK/lock"
    fresh_tree "$t"
    "$RUN" --root "$t" --real-time --frames 100000 --trace "$WORK/lock.trace" >/dev/null 2>"$WORK/lock.err" &
    local first=$!
    for _ in $(seq 300); do grep -q " screen MAIN$" "$WORK/lock.trace" 2>/dev/null && break; sleep 0.1; done
    local before; before="$(saved_sums "$t")"
    "$RUN" --root "$t" --frames 60 >/dev/null 2>"$WORK/second.err"
    local status=$?
    if [ "$status" -ne 0 ] && [ "$(wc -l <"$WORK/second.err")" -eq 1 ] && grep -q "another game is running" "$WORK/second.err"; then
      refused=$((refused + 1))
    elif [ "$status" -eq 0 ]; then
      started=$((started + 1)); echo "trees $i: a second game started on the same tree"
    else
      bad=$((bad + 1)); echo "trees $i: status $status: $(cat "$WORK/second.err")"
    fi
    [ "$(saved_sums "$t")" = "$before" ] || { lost=$((lost + 1)); echo "trees $i: the saved files changed"; }
    kill "$first" 2>/dev/null; wait "$first" 2>/dev/null
  done
  echo "trees: $trials second starts on a tree in use: $refused refused in one line, $started started, $bad other; $lost with saved files changed"
}

# The game's X connection killed (client killed, server ended), bare and
# under openbox; and starts without a working display.
run_display() {
  source "$(dirname "${BASH_SOURCE[0]}")/virtual-display.bash"
  local game="$build/quellmark" cases=0 prompt=0 hung=0 lines=0 lost=0
  for wm in "" wm; do
    for how in windowkill xkill windowclose server; do
      local t="$WORK/x"
      fresh_tree "$t"
      local before; before="$(saved_sums "$t")"
      start_display "$WORK" "$wm" || { echo "display: no X server"; return; }
      env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$game" "$t" >/dev/null 2>"$WORK/x.err" &
      local pid=$! window=""
      for _ in $(seq 300); do
        window=$(xdotool search --onlyvisible --name "Quellmark" 2>/dev/null | sed -n 1p)
        [ -n "$window" ] && break
        sleep 0.1
      done
      sleep 1
      case "$how" in
        windowkill) xdotool windowkill "$window" ;;
        xkill) xkill -id "$window" >/dev/null 2>&1 ;;
        windowclose) xdotool windowclose "$window" ;;
        server) kill "${display_pids[0]}" ;;
      esac
      cases=$((cases + 1))
      for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      local outcome
      if kill -0 "$pid" 2>/dev/null; then
        hung=$((hung + 1)); outcome="still running after 10 s"; kill -9 "$pid"
      else
        prompt=$((prompt + 1)); outcome="ended"
      fi
      wait "$pid" 2>/dev/null
      stop_display
      if [ "$(wc -l <"$WORK/x.err")" -eq 1 ]; then lines=$((lines + 1)); fi
      [ "$(saved_sums "$t")" = "$before" ] || { lost=$((lost + 1)); outcome="$outcome, saved files changed"; }
      echo "display ${wm:-bare} $how: $outcome: $(head -n 3 "$WORK/x.err" | tr '\n' ' ')"
    done
  done
  echo "display: $cases lost X connections or windows closed by another client: $prompt ended within 10 s, $hung hung; $lines said so in one line; $lost with saved files changed"
  local told=0
  for display in ":199" ""; do
    local t="$WORK/nd"
    fresh_tree "$t"
    (cd "$t" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ${display:+DISPLAY=$display} "$game") >/dev/null 2>"$WORK/nd.err"
    local status=$?
    if [ "$status" -ne 0 ] && [ "$(wc -l <"$WORK/nd.err")" -eq 1 ]; then told=$((told + 1)); fi
    echo "display none (${display:-unset}): status $status: $(head -n 3 "$WORK/nd.err" | tr '\n' ' ')"
  done
  echo "display: 2 starts without a working display: $told failed with one line"
}

# Resident memory after rounds of OPTIONS, AUDIO SETUP, Apply, OK, BACK.
run_memory() {
  local rounds
  click() { printf '%d move %d %d\n%d press left\n%d release left\n' "$1" "$2" "$3" $(($1 + 2)) $(($1 + 4)); }
  local results=()
  for rounds in 50 $((400 * scale)); do
    local f=60
    for _ in $(seq "$rounds"); do
      click $f 400 191; click $((f + 70)) 400 158; click $((f + 160)) 310 568; click $((f + 200)) 500 568
      click $((f + 330)) 690 560
      f=$((f + 400))
    done >"$WORK/rounds.txt"
    fresh_tree "$WORK/m"
    /usr/bin/time -f "%M" -o "$WORK/rss" "$RUN" --root "$WORK/m" --frames $((rounds * 400 + 100)) --input "$WORK/rounds.txt" \
      --trace "$WORK/m.trace" >/dev/null 2>"$WORK/m.err"
    local status=$? visits
    visits=$(grep -c " screen AUDIO SETUP$" "$WORK/m.trace")
    results+=("$rounds:$(cat "$WORK/rss")")
    echo "memory $rounds rounds: status $status, $visits AUDIO SETUP visits, max RSS $(cat "$WORK/rss") kB"
  done
  local a="${results[0]#*:}" b="${results[1]#*:}" n="${results[1]%%:*}"
  echo "memory: max RSS $a kB after 50 rounds, $b kB after $n: $(( (b - a) * 1000 / (n - 50) )) bytes a round"
}

# Form files of thousands of controls or of six 8192 x 8192 panels, FIFOs
# and a folder in the place of files, a picture of 8192 x 8192 in every
# texture slot, a font and a picture of 200 MB, a tree under a folder
# whose name holds a backslash.
run_hostile() {
  local cases=0 stalled=0 crashes=0 named=0 sanitizer=0
  python3 - "$WORK" <<'PY'
import sys, zlib, struct
d = sys.argv[1]
def form(n, chain, path):
    rows = []
    for i in range(n):
        owner = f"P{i-1}" if chain and i else "XDesktop"
        rows.append(f'<Record Type="xct_panel" Name="P{i}" Owner="{owner}" Left="1" Top="1" Width="40" Height="40" ZOrder="{i+1}" Visible="true" />')
    open(path, "w").write('<?xml version="1.0" ?><Root><Database Name="MainForm"><Table Name="A_Panels" ID="1">'
        '<Structure Name="S"><Field Name="Type" Type="xdtEnum"/><Field Name="Name" Type="xdtString"/>'
        '<Field Name="Owner" Type="xdtString"/><Field Name="Left" Type="xdtInteger"/><Field Name="Top" Type="xdtInteger"/>'
        '<Field Name="Width" Type="xdtInteger"/><Field Name="Height" Type="xdtInteger"/><Field Name="ZOrder" Type="xdtInteger"/>'
        '<Field Name="Visible" Type="xdtBoolean"/></Structure>\n' + "\n".join(rows) + '\n</Table></Database></Root>\n')
form(5000, True, f"{d}/chain.xml")
form(5000, False, f"{d}/flat.xml")
side = 8192
raw = (b"\0" + b"\x30\x50\x70" * side) * side
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0)) \
    + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
open(f"{d}/huge.png", "wb").write(png)
rows = "".join(f'<Record Height="8192" Left="{i}" Name="P{i}" Owner="XDesktop" Top="1" Type="xct_panel" Visible="true" Width="8192" ZOrder="{i + 1}" />\n' for i in range(6))
open(f"{d}/panels.xml", "w").write('<?xml version="1.0" ?><Root>\n<Database Name="MainForm">\n<Table Name="A_Panels" ID="1">\n'
    '<Structure Name="S">\n' + "".join(f'<Field Name="{n}" Type="{t}"/>\n' for n, t in [
    ("Height", "xdtInteger"), ("Left", "xdtInteger"), ("Name", "xdtString"), ("Owner", "xdtString"), ("Top", "xdtInteger"),
    ("Type", "xdtEnum"), ("Visible", "xdtBoolean"), ("Width", "xdtInteger"), ("ZOrder", "xdtInteger")]) +
    '</Structure>\n' + rows + '</Table>\n</Database>\n</Root>')
PY
  local root
  for what in chain flat fifo huge panels cache-fifo options-fifo level-folder font-200MB picture-200MB backslash; do
    local t="$WORK/h"
    fresh_tree "$t"
    root="$t"
    case "$what" in
      chain|flat|panels) cp "$WORK/$what.xml" "$t/Forms/form_MainForm.xml" ;;
      fifo) rm -f "$t/Textures/panel.bmp" && mkfifo "$t/Textures/panel.bmp" ;;
      huge) find "$t/Textures" "$t/Fill" -type f -name '*.bmp' -exec cp "$WORK/huge.png" {} \; ;;
      cache-fifo) mkfifo "$t/Cache/form_MainForm_get_table_names.tmp" ;;
      options-fifo) rm "$t/Options/options.xml" && mkfifo "$t/Options/options.xml" ;;
      level-folder) rm "$t/Levels/level_1.xml" && mkdir "$t/Levels/level_1.xml" ;;
      font-200MB) truncate -s 200M "$t/Fonts/verdana_14.eng" ;;
      picture-200MB) truncate -s 200M "$t/Textures/panel.bmp" ;;
      backslash) rm -rf "$WORK/a\\b" && mkdir -p "$WORK/a\\b" && mv "$t" "$WORK/a\\b/tree" && root="$WORK/a\\b/tree" ;;
    esac
    cases=$((cases + 1))
    local start=$SECONDS outcome
    /usr/bin/time -f "%M" -o "$WORK/rss" timeout 120 "$RUN" --root "$root" --frames 300 --input "$WORK/newgame.txt" >/dev/null 2>"$WORK/h.err"
    local status=$?
    if grep -q "AddressSanitizer\|runtime error\|LeakSanitizer" "$WORK/h.err"; then sanitizer=$((sanitizer + 1)); outcome="SANITIZER"
    elif [ "$status" -eq 124 ]; then stalled=$((stalled + 1)); outcome="STALLED"
    elif [ "$status" -ge 128 ]; then crashes=$((crashes + 1)); outcome="CRASH $status"
    else outcome="status $status"
    fi
    grep -q "Forms/form_MainForm.xml\|Textures/\|Fill/\|Cache/\|Options/\|Levels/\|Fonts/\|a.b" "$WORK/h.err" && named=$((named + 1))
    rm -rf "$WORK/a\\b"
    echo "hostile $what: $outcome in $((SECONDS - start)) s, max RSS $(tail -n 1 "$WORK/rss") kB: $(sort -u "$WORK/h.err" | sed -n 1,2p | tr '\n' ' ')"
  done
  echo "hostile: $cases files: $stalled stalled, $crashes crashes, $sanitizer sanitizer reports; $named named the file"
}

# Hand-edited high scores beyond 32 bits: each is clamped and said.
run_numbers() {
  local cases=0 told=0 crashes=0
  for value in -2147483649 2147483648 4294967296 -4294967297 99999999999999999999 -99999999999999999999; do
    local t="$WORK/n"
    fresh_tree "$t"
    { printf '%s\n' '<?xml version="1.0" ?><Root>' '<Database Name="HighScore">' '<Table Name="Options" ID="0">' \
        '<Structure Name="OptionsStructure">' '<Field Name="Name" Type="xdtString"/>' '<Field Name="Value" Type="xdtString"/>' \
        '</Structure>' "<Record Name=\"Cheat\" Value=\"$value\" />" '<Record Name="Ann" Value="500" />' '</Table>' '</Database>'
      printf '</Root>'; } >"$t/HighScore/high_score.xml"
    "$RUN" --root "$t" --frames 60 >/dev/null 2>"$WORK/n.err"
    local status=$? outcome
    cases=$((cases + 1))
    if [ "$status" -ge 128 ] || grep -q "AddressSanitizer\|runtime error" "$WORK/n.err"; then crashes=$((crashes + 1)); outcome="CRASH $status"
    elif grep -q "beyond the range" "$WORK/n.err"; then told=$((told + 1)); outcome="told: $(head -n 1 "$WORK/n.err")"
    else outcome="SILENT"
    fi
    echo "numbers score $value: $outcome"
  done
  echo "numbers: $cases high scores beyond 32 bits: $told clamped and told, $crashes crashes"
}


# ---- Damaged and unreadable cache, forms, fonts and scores; folder links.

# As root every file reads: runs that need an unreadable file are the
# player's, under another user, in a tree that user owns.
as_player() {
  if [ "$(id -u)" -ne 0 ]; then "$@"; return; fi
  setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
}
player_tree() {
  fresh_tree "$1"
  if [ "$(id -u)" -eq 0 ]; then chmod 755 "$WORK"; chown -R 65534:65534 "$1"; fi
}

# One run of the runner in the tree with the input, bounded; sets OUTCOME
# to what happened to the program (ran, status N, STALLED, CRASH, SANITIZER).
bounded_run() {
  local tree="$1" input="$2" frames="${3:-160}"
  chmod 644 "$input" 2>/dev/null
  as_player timeout -k 5 60 "$RUN" --root "$tree" --frames "$frames" --input "$input" >"$WORK/c.out" 2>"$WORK/c.err"
  local status=$?
  if grep -q "AddressSanitizer\|runtime error\|LeakSanitizer" "$WORK/c.err"; then OUTCOME="SANITIZER"
  elif [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then OUTCOME="STALLED"
  elif [ "$status" -ge 128 ]; then OUTCOME="CRASH $status"
  elif [ "$status" -ne 0 ]; then OUTCOME="status $status"
  else OUTCOME="ran"
  fi
}

# The cache damaged after a first start, in every way it can be: each case
# starts twice more; the second start must tell it once and make it again,
# the third must say nothing of it.
run_cache() {
  local cases=0 crashes=0 stalled=0 told=0 rebuilt=0 silent=0
  local entry=Cache/form_MainForm_get_table_datasets.tmp
  for what in "font cache: a field gone" "font cache: cut in half" "font cache: not XML" "font cache: a folder" \
              "font cache: unreadable" "font cache: read-only and cut" \
              "structures sheet broken" "entry: cut short" "entry: output changed" "entry: output line gone" \
              "entry: empty" "entry: a folder" "entry: unreadable"; do
    local t="$WORK/cc"
    player_tree "$t"
    bounded_run "$t" "$WORK/newgame.txt" 20
    (cd "$t" && case "$what" in
      "font cache: a field gone") sed -i '0,/<Field Name="Width"/{/<Field Name="Width"/d}' Cache/font_cache.xml ;;
      "font cache: cut in half") head -c $(($(stat -c %s Cache/font_cache.xml) / 2)) Cache/font_cache.xml >x && mv x Cache/font_cache.xml ;;
      "font cache: not XML") echo "not a cache" >Cache/font_cache.xml ;;
      "font cache: a folder") rm Cache/font_cache.xml && mkdir Cache/font_cache.xml ;;
      "font cache: unreadable") chmod 000 Cache/font_cache.xml ;;
      "font cache: read-only and cut") head -c 300 Cache/font_cache.xml >x && mv x Cache/font_cache.xml && chmod 444 Cache/font_cache.xml ;;
      "structures sheet broken") head -c 300 XXMLDatabase/Default/get_table_structures.xsl >x && mv x XXMLDatabase/Default/get_table_structures.xsl ;;
      "entry: cut short") head -c -10 "$entry" >x && mv x "$entry" ;;
      "entry: output changed") sed -i '$ s/;/|/' "$entry" ;;
      "entry: output line gone") sed -i '/^output /d' "$entry" ;;
      "entry: empty") : >"$entry" ;;
      "entry: a folder") rm "$entry" && mkdir "$entry" ;;
      "entry: unreadable") chmod 000 "$entry" ;;
    esac; [ "$(id -u)" -ne 0 ] || chown -R 65534:65534 . )
    cases=$((cases + 1))
    bounded_run "$t" "$WORK/newgame.txt"
    local second="$OUTCOME" lines; lines=$(grep -c "Cache/\|get_table_structures" "$WORK/c.err")
    bounded_run "$t" "$WORK/newgame.txt"
    local third="$OUTCOME" again; again=$(grep -c "Cache/" "$WORK/c.err")
    case "$second $third" in *CRASH*|*SANITIZER*) crashes=$((crashes + 1)) ;; *STALLED*) stalled=$((stalled + 1)) ;; esac
    [ "$lines" -ge 1 ] && told=$((told + 1))
    [ "$lines" -eq 0 ] && silent=$((silent + 1))
    [ "$again" -eq 0 ] && rebuilt=$((rebuilt + 1))
    echo "cache $what: second start $second, $lines lines naming it; third start $third, $again lines: $(grep "Cache/\|get_table_structures" "$WORK/c.err" | sed -n 1p)"
    chmod -R u+rwX "$t" 2>/dev/null
  done
  echo "cache: $cases damaged caches: $crashes crashes, $stalled stalled; $told told, $silent without a word; $rebuilt quiet at the next start"
}

# Hostile form files: a list naming its own table, canvases past the
# form's budget, a cache entry whose keys match over a damaged output.
run_forms() {
  local cases=0 crashes=0 stalled=0 named=0
  python3 - "$WORK" <<'PY'
import sys
d = sys.argv[1]
def panels(n, side, path):
    rows = "".join(f'<Record Height="{side}" Left="{i}" Name="P{i}" Owner="XDesktop" Top="1" Type="xct_panel" Visible="true" Width="{side}" ZOrder="{i + 1}" />\n' for i in range(n))
    open(path, "w").write('<?xml version="1.0" ?><Root>\n<Database Name="MainForm">\n<Table Name="A_Panels" ID="1">\n<Structure Name="S">\n'
        + "".join(f'<Field Name="{f}" Type="xdtString"/>\n' for f in ["Height", "Left", "Name", "Owner", "Top", "Type", "Visible", "Width", "ZOrder"])
        + '</Structure>\n' + rows + '</Table>\n</Database>\n</Root>')
panels(10, 2048, f"{d}/panels10.xml")
panels(40, 2048, f"{d}/panels40.xml")
panels(3, 2048, f"{d}/panels3.xml")
PY
  for what in "own items table" "items table of another list" "10 panels of 2048" "40 panels of 2048" "3 panels of 2048"; do
    local t="$WORK/fo"
    fresh_tree "$t"
    case "$what" in
      "own items table") sed -i 's/Items="MainFormItems"/Items="D_Lists"/' "$t/Forms/form_MainForm.xml" ;;
      "items table of another list") sed -i 's/Items="MainFormItems"/Items="A_Form"/' "$t/Forms/form_MainForm.xml" ;;
      "10 panels of 2048") cp "$WORK/panels10.xml" "$t/Forms/form_MainForm.xml" ;;
      "40 panels of 2048") cp "$WORK/panels40.xml" "$t/Forms/form_MainForm.xml" ;;
      "3 panels of 2048") cp "$WORK/panels3.xml" "$t/Forms/form_MainForm.xml" ;;
    esac
    cases=$((cases + 1))
    /usr/bin/time -f "%M" -o "$WORK/rss" timeout -k 5 60 "$RUN" --root "$t" --frames 160 --input "$WORK/newgame.txt" >/dev/null 2>"$WORK/f.err"
    local status=$? outcome
    if grep -q "AddressSanitizer\|runtime error" "$WORK/f.err"; then crashes=$((crashes + 1)); outcome="SANITIZER"
    elif [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then stalled=$((stalled + 1)); outcome="STALLED"
    elif [ "$status" -ge 128 ]; then crashes=$((crashes + 1)); outcome="CRASH $status"
    else outcome="status $status"
    fi
    grep -q "form_MainForm.xml" "$WORK/f.err" && named=$((named + 1))
    echo "forms $what: $outcome, max RSS $(tail -n 1 "$WORK/rss") kB: $(grep -v "^libpng" "$WORK/f.err" | sed -n 1p)"
  done
  echo "forms: $cases hostile forms: $crashes crashes, $stalled stalled; $named named the form"
}

# Fonts that are there and cannot be used: each must be named once, with
# its cause.
run_fonts() {
  local cases=0 crashes=0 named=0 silent=0
  python3 - "$WORK/tiny.png" <<'PY'
import sys, zlib, struct
c = lambda k, d: struct.pack(">I", len(d)) + k + d + struct.pack(">I", zlib.crc32(k + d) & 0xffffffff)
open(sys.argv[1], "wb").write(b"\x89PNG\r\n\x1a\n" + c(b"IHDR", struct.pack(">IIBBBBB", 4, 4, 8, 2, 0, 0, 0))
    + c(b"IDAT", zlib.compress((b"\0" + b"\x50" * 12) * 4)) + c(b"IEND", b""))
PY
  local font=Fonts/verdana_bold_24.eng
  for what in "mode 000" "a link loop" "a 4x4 picture" "a folder" "empty" "a FIFO" "a dangling link"; do
    local t="$WORK/fn"
    player_tree "$t"
    (cd "$t" && case "$what" in
      "mode 000") chmod 000 "$font" ;;
      "a link loop") rm "$font" && ln -s loop.eng "$font" && ln -s verdana_bold_24.eng Fonts/loop.eng ;;
      "a 4x4 picture") cp "$WORK/tiny.png" "$font" ;;
      "a folder") rm "$font" && mkdir "$font" ;;
      "empty") : >"$font" ;;
      "a FIFO") rm "$font" && mkfifo "$font" ;;
      "a dangling link") rm "$font" && ln -s gone.eng "$font" ;;
    esac)
    cases=$((cases + 1))
    bounded_run "$t" "$WORK/newgame.txt" 60
    case "$OUTCOME" in CRASH*|SANITIZER|STALLED) crashes=$((crashes + 1)) ;; esac
    local lines; lines=$(grep -c "verdana_bold_24.eng" "$WORK/c.err")
    if [ "$lines" -eq 1 ]; then named=$((named + 1)); else silent=$((silent + 1)); fi
    echo "fonts $what: $OUTCOME, $lines lines: $(grep "verdana_bold_24.eng" "$WORK/c.err" | sed -n 1p)"
    chmod -R u+rwX "$t" 2>/dev/null
  done
  echo "fonts: $cases fonts that cannot be used: $crashes crashes; $named named once with the cause, $silent not named once"
}

# Options and high scores the player cannot read, then a save of the
# options: each is told "cannot be read" and left as it is.
run_unreadable() {
  local cases=0 told=0 kept=0 replaced=0 damaged=0
  printf '%s\n' '30 move 400 351' '32 press left' '34 release left' '44 press left' '46 release left' \
    '120 move 400 191' '122 press left' '124 release left' '190 move 400 158' '192 press left' \
    '194 release left' '260 move 300 282' '262 press left' '264 release left' '280 move 310 568' \
    '282 press left' '284 release left' >"$WORK/unreadable.txt"
  for what in options scores both; do
    local t="$WORK/u" files=()
    player_tree "$t"
    [ -e "$t/HighScore/high_score.xml" ] || { sed 's/Name="Options"/Name="HighScore"/' "$t/Options/defaults.xml" >"$t/HighScore/high_score.xml"; [ "$(id -u)" -ne 0 ] || chown 65534:65534 "$t/HighScore/high_score.xml"; }
    case "$what" in options) files=(Options/options.xml) ;; scores) files=(HighScore/high_score.xml) ;; both) files=(Options/options.xml HighScore/high_score.xml) ;; esac
    local sums; sums="$(cd "$t" && md5sum "${files[@]}")"
    (cd "$t" && chmod 000 "${files[@]}")
    cases=$((cases + 1))
    bounded_run "$t" "$WORK/unreadable.txt" 360
    (cd "$t" && chmod 644 "${files[@]}" 2>/dev/null)
    local outcome="$OUTCOME"
    grep -q "cannot be read" "$WORK/c.err" && told=$((told + 1)) && outcome="$outcome, told cannot be read"
    grep -q "DAMAGED\|does not read" "$WORK/c.err" && damaged=$((damaged + 1)) && outcome="$outcome, TOLD AS DAMAGED"
    if [ "$(cd "$t" && md5sum "${files[@]}" 2>/dev/null)" = "$sums" ]; then kept=$((kept + 1)); outcome="$outcome, left as it was"
    else replaced=$((replaced + 1)); outcome="$outcome, REPLACED"; fi
    echo "unreadable $what: $outcome"
  done
  echo "unreadable: $cases trees with unreadable files: $told told cannot be read, $damaged told as damaged; $kept left as they were, $replaced replaced"
}

# Folders of the tree that are links, out of it and inside it, then a save
# of the options and a start that fills the cache.
run_folders() {
  local cases=0 escaped=0 refused=0 saved=0 crashes=0
  printf '%s\n' '60 move 400 191' '62 press left' '64 release left' '130 move 400 158' '132 press left' \
    '134 release left' '200 move 300 282' '202 press left' '204 release left' '220 move 310 568' \
    '222 press left' '224 release left' >"$WORK/folders.txt"
  for what in "Options out" "Cache out" "both out" "Options inside" "Options out, relative" "Options to a link out"; do
    local t="$WORK/fl" out="$WORK/outside"
    fresh_tree "$t"
    rm -rf "$out" && mkdir -p "$out"
    case "$what" in
      "Options out") mv "$t/Options" "$out/Options" && ln -s "$out/Options" "$t/Options" ;;
      "Cache out") mv "$t/Cache" "$out/Cache" && ln -s "$out/Cache" "$t/Cache" ;;
      "both out") mv "$t/Options" "$out/Options" && ln -s "$out/Options" "$t/Options"; mv "$t/Cache" "$out/Cache" && ln -s "$out/Cache" "$t/Cache" ;;
      "Options inside") mkdir "$t/mine" && mv "$t/Options" "$t/mine/Options" && ln -s mine/Options "$t/Options" ;;
      "Options out, relative") mv "$t/Options" "$out/Options" && ln -s "../outside/Options" "$t/Options" ;;
      "Options to a link out") mv "$t/Options" "$out/Options" && ln -s "$out/Options" "$out/hop" && mkdir "$t/mine" && ln -s "$out/hop" "$t/mine/Options" && ln -s mine/Options "$t/Options" ;;
    esac
    local before; before="$(find "$out" -type f -exec md5sum {} + | sort)"
    cases=$((cases + 1))
    timeout -k 5 60 "$RUN" --root "$t" --frames 300 --input "$WORK/folders.txt" >/dev/null 2>"$WORK/fl.err"
    local status=$? outcome
    local after; after="$(find "$out" -type f -exec md5sum {} + | sort)"
    if [ "$status" -ge 124 ] || grep -q "AddressSanitizer\|runtime error" "$WORK/fl.err"; then crashes=$((crashes + 1)); outcome="CRASH OR STALL $status"
    elif [ "$before" != "$after" ]; then escaped=$((escaped + 1)); outcome="WROTE OUTSIDE THE TREE"
    elif [ "$what" = "Options inside" ] && grep -q 'Audio\\Music" Value="false"' "$t/mine/Options/options.xml"; then saved=$((saved + 1)); outcome="saved through the link inside the tree"
    elif grep -q "leads out of the data tree" "$WORK/fl.err"; then refused=$((refused + 1)); outcome="refused and named: $(grep "leads out" "$WORK/fl.err" | sed -n 1p)"
    else outcome="NOTHING SAID: $(head -n 1 "$WORK/fl.err")"
    fi
    echo "folders $what: $outcome"
  done
  echo "folders: $cases trees with folder links: $escaped wrote outside the tree, $refused refused and named, $saved saved inside through a link, $crashes crashes or stalls"
}

# ---- Sheets replaced while the game runs, and a window manager that does
# ---- not answer.

# A sheet, or the folder of the sheets, replaced by a copy with the same
# times once the main menu is up; OPTIONS, which reads its form through the
# sheets; then a sheet damaged: AUDIO SETUP, read through them next, must
# meet the damage (the sheet named on stderr); a replacement alone changes
# nothing.
run_sheets() {
  local cases=0 seen=0 missed=0 quiet=0 crashes=0 s="$WORK/s" _
  printf '450 move 400 191\n452 press left\n454 release left\n650 move 400 158\n652 press left\n654 release left\n' \
    >"$WORK/sheets.txt"
  local sheet=XXMLDatabase/Default/get_table_names.xsl
  for how in "edited in place" "sheet copied over, then edited" "folder copied over, then a sheet edited" \
             "sheet copied over" "folder copied over"; do
    fresh_tree "$s"
    "$RUN" --root "$s" --real-time --frames 800 --input "$WORK/sheets.txt" --trace "$WORK/s.trace" \
      >"$WORK/out" 2>"$WORK/err" &
    local pid=$!
    for _ in $(seq 600); do grep -q " screen MAIN$" "$WORK/s.trace" 2>/dev/null && break; sleep 0.1; done
    case "$how" in
      "sheet copied over"*) (cd "$s" && mv "$sheet" "$sheet.bak" && cp -p "$sheet.bak" "$sheet") ;;
      "folder copied over"*) (cd "$s" && mv XXMLDatabase X && cp -a X XXMLDatabase) ;;
    esac
    for _ in $(seq 600); do grep -q " screen OPTIONS$" "$WORK/s.trace" 2>/dev/null && break; sleep 0.1; done
    sleep 0.5
    case "$how" in *edited*) echo "<broken" >>"$s/$sheet" ;; esac
    wait "$pid"
    local status=$? outcome
    cases=$((cases + 1))
    if [ "$status" -ge 128 ] || grep -q "AddressSanitizer\|runtime error" "$WORK/err"; then
      crashes=$((crashes + 1)); outcome="CRASH $status"
    elif grep -q "get_table_names" "$WORK/err"; then
      case "$how" in
        *edited*) seen=$((seen + 1)); outcome="the damage was met: $(grep -m1 get_table_names "$WORK/err")" ;;
        *) outcome="A COPY WAS REPORTED: $(head -n 1 "$WORK/err")" ;;
      esac
    else
      case "$how" in
        *edited*) missed=$((missed + 1)); outcome="THE DAMAGE WAS NOT SEEN" ;;
        *) quiet=$((quiet + 1)); outcome="nothing changed" ;;
      esac
    fi
    grep -q " screen AUDIO SETUP$" "$WORK/s.trace" && outcome="$outcome (AUDIO SETUP opened)"
    echo "sheets $how: $outcome"
  done
  echo "sheets: $cases replaced or edited while running: $seen edits met, $missed edits not seen, $quiet copies alone changed nothing, $crashes crashes"
}

# openbox held by SIGSTOP while the game starts, on each device kind: does
# start-up reach the main menu (going on without the window manager), does
# the window show once it goes on, and does SIGTERM end the game (after
# the menu, and while start-up waits on the window manager) within 10 s
# with the status 143? The window is looked for 30 s after.
run_stopped_wm() {
  source "$(dirname "${BASH_SOURCE[0]}")/virtual-display.bash"
  local cases=0 menus=0 shown=0 ended=0 hung=0 said=0 w="$WORK/w"
  # end_in PID: sets end to "ended STATUS" within 10 s of SIGTERM, else
  # to "hung" (and kills it).
  end_in() {
    kill -TERM "$1" 2>/dev/null
    local _
    for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$1" 2>/dev/null; then kill -9 "$1"; wait "$1" 2>/dev/null; end=hung; return; fi
    wait "$1"; end="ended $?"
  }
  for kind in 1 2 3; do
    for when in "after the menu" "while waiting"; do
      fresh_tree "$w"
      start_display "$WORK" wm || { echo "stopped wm: no X server"; return; }
      hold_wm || { echo "stopped wm: the X server does not answer while the window manager is held"; return; }
      local limit=3000
      [ "$when" = "while waiting" ] && limit=600000
      env -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 QM_WINDOW_MAP_LIMIT_MS=$limit "$RUN" --root "$w" --window \
        --real-time --frames 1000000 --device "$kind" --trace "$WORK/w.trace" >/dev/null 2>"$WORK/w.err" &
      local pid=$! outcome="" _
      cases=$((cases + 1))
      if [ "$when" = "after the menu" ]; then
        for _ in $(seq 300); do grep -q " screen MAIN$" "$WORK/w.trace" 2>/dev/null && break; sleep 0.1; done
        if grep -q " screen MAIN$" "$WORK/w.trace" 2>/dev/null; then
          menus=$((menus + 1)); outcome="the menu in $(awk '/ screen MAIN$/ { print $1; exit }' "$WORK/w.trace") frames"
        else
          outcome="NO MENU WITHIN 30 S"
        fi
        grep -q "window manager" "$WORK/w.err" && said=$((said + 1)) && outcome="$outcome, said so"
        kill -CONT "${display_pids[1]}"
        for _ in $(seq 300); do timeout -k 1 5 xdotool search --onlyvisible --name Quellmark >/dev/null 2>&1 && break; sleep 0.1; done
        if timeout -k 1 5 xdotool search --onlyvisible --name Quellmark >/dev/null 2>&1; then
          shown=$((shown + 1)); outcome="$outcome, shown once the window manager went on"
        else
          outcome="$outcome, NOT SHOWN"
        fi
      else
        for _ in $(seq 300); do timeout -k 1 5 xdotool search --name Quellmark >/dev/null 2>&1 && break; sleep 0.1; done
        sleep 1
        outcome="waiting on the window manager"
      fi
      local end=""
      end_in "$pid"
      case "$end" in
        "ended 143") ended=$((ended + 1)) ;;
        hung) hung=$((hung + 1)) ;;
      esac
      stop_display
      echo "stopped wm, device $kind, SIGTERM $when: $outcome; $end: $(head -n 2 "$WORK/w.err" | tr '\n' ' ')"
    done
  done
  echo "stopped wm: $cases starts with openbox held: $menus of 3 reached the menu, $said said why, $shown of 3 shown once it went on; SIGTERM: $ended ended with 143 within 10 s, $hung hung"
}

# ---- Answers in one frame, high-bit pictures, names that leave the tree
# ---- without "..", damaged files behind folder links, form budgets past
# ---- alignment and captions, no options to read.

# A case's outcome from the runner's status and stderr: ran, status N,
# STALLED, CRASH N, SANITIZER.
outcome_of() {
  local status="$1" err="$2"
  if grep -q "AddressSanitizer\|runtime error\|LeakSanitizer" "$err"; then echo "SANITIZER"
  elif [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then echo "STALLED"
  elif [ "$status" -ge 128 ]; then echo "CRASH $status"
  elif grep -q "stopped by an error" "$err"; then echo "STOPPED BY AN ERROR: $(grep -m1 "stopped by an error" "$err")"
  elif [ "$status" -ne 0 ]; then echo "status $status"
  else echo "ran"
  fi
}

# NEW GAME, then a button of the game screen and the answer to its
# question, the answer's move and press in one frame, or its press and
# release in one frame; Pause is its key, OK its answer.
run_answers() {
  local cases=0 crashes=0 stalled=0 ran=0 other=0
  for answer in "retry" "other level" "main menu" "pause"; do
    for timing in "move and press" "press and release"; do
      local t="$WORK/an"
      fresh_tree "$t"
      {
        printf '10 move 400 133\n11 press left\n13 release left\n'
        case "$answer" in
          retry) printf '200 move 148 553\n201 press left\n203 release left\n' ;;
          "other level") printf '200 move 400 553\n201 press left\n203 release left\n' ;;
          "main menu") printf '200 move 648 553\n201 press left\n203 release left\n' ;;
          pause) printf '200 keydown 197\n202 keyup 197\n' ;;
        esac
        local x=293
        [ "$answer" = pause ] && x=400
        case "$timing" in
          "move and press") printf '240 move %d 352\n240 press left\n242 release left\n' "$x" ;;
          "press and release") printf '238 move %d 352\n240 press left\n240 release left\n' "$x" ;;
        esac
      } >"$WORK/answer.txt"
      timeout -k 5 120 "$RUN" --root "$t" --frames 400 --input "$WORK/answer.txt" --trace "$WORK/an.trace" \
        >/dev/null 2>"$WORK/an.err"
      local status=$? result; result="$(outcome_of "$status" "$WORK/an.err")"
      cases=$((cases + 1))
      case "$result" in
        ran) ran=$((ran + 1)) ;;
        STALLED) stalled=$((stalled + 1)) ;;
        CRASH*|SANITIZER|STOPPED*) crashes=$((crashes + 1)) ;;
        *) other=$((other + 1)) ;;
      esac
      echo "answers $answer, $timing in one frame: $result; screens: $(grep -o ' screen .*$' "$WORK/an.trace" | sed 's/ screen //' | tr '\n' ',' | tail -c 80)"
    done
  done
  echo "answers: $cases answers in one frame: $ran ran, $crashes crashes or errors, $stalled stalled, $other other"
}

# Keyed pictures saved with bits above the colour (16-bit 5-6-5 and 5-5-5,
# 32-bit with a full top byte): the game must start, draw them and end.
run_pictures() {
  local cases=0 crashes=0 stalled=0 ran=0
  cat >"$WORK/recode.py" <<'PY'
import struct, sys
src, dst, kind = sys.argv[1], sys.argv[2], sys.argv[3]
b = open(src, "rb").read()
off, w, h, bpp = struct.unpack_from("<I", b, 10)[0], struct.unpack_from("<i", b, 18)[0], struct.unpack_from("<i", b, 22)[0], struct.unpack_from("<H", b, 28)[0]
stride = (w * bpp // 8 + 3) & ~3
rows = []
for y in range(abs(h)):
    row = b[off + y * stride: off + y * stride + w * bpp // 8]
    rows.append([tuple(row[x * 3: x * 3 + 3]) for x in range(w)])  # b, g, r
out = bytearray()
if kind in ("565", "555"):
    ostride = (w * 2 + 3) & ~3
    for row in rows:
        line = bytearray()
        for bb, g, r in row:
            v = ((r >> 3) << 11 | (g >> 2) << 5 | bb >> 3) if kind == "565" else (0x8000 | (r >> 3) << 10 | (g >> 3) << 5 | bb >> 3)
            line += struct.pack("<H", v)
        out += line + b"\0" * (ostride - len(line))
    masks = struct.pack("<III", 0xF800, 0x07E0, 0x001F) if kind == "565" else b""
    bits, comp = 16, (3 if kind == "565" else 0)
else:
    for row in rows:
        for bb, g, r in row:
            out += bytes((bb, g, r, 0xFF))
    masks, bits, comp = b"", 32, 0
header = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bits, comp, len(out), 2835, 2835, 0, 0) + masks
start = 14 + len(header)
open(dst, "wb").write(b"BM" + struct.pack("<IHHI", start + len(out), 0, 0, start) + header + bytes(out))
PY
  local bar=XForm/Default/XTitleBar
  for what in "5-6-5 close button" "5-5-5 close button, top bit set" "32-bit close button, top byte full" \
              "5-6-5 title bar, every picture" "5-6-5 panel texture"; do
    local t="$WORK/pi"
    fresh_tree "$t"
    local files=()
    case "$what" in
      *"close button"*) files=("$bar/XCloseButton_unactive.bmp") ;;
      *"title bar"*) files=("$t/$bar"/*.bmp); files=("${files[@]#$t/}") ;;
      *"panel texture"*) files=(Textures/panel.bmp) ;;
    esac
    local kind=565
    case "$what" in 5-5-5*) kind=555 ;; 32-bit*) kind=32 ;; esac
    for f in "${files[@]}"; do python3 "$WORK/recode.py" "$t/$f" "$t/$f.new" "$kind" && mv "$t/$f.new" "$t/$f"; done
    timeout -k 5 60 "$RUN" --root "$t" --frames 300 --input "$WORK/newgame.txt" --trace "$WORK/pi.trace" \
      >/dev/null 2>"$WORK/pi.err"
    local status=$? result; result="$(outcome_of "$status" "$WORK/pi.err")"
    cases=$((cases + 1))
    case "$result" in
      ran) ran=$((ran + 1)) ;;
      STALLED) stalled=$((stalled + 1)) ;;
      *) crashes=$((crashes + 1)) ;;
    esac
    echo "pictures $what: $result, last frame $(tail -n 1 "$WORK/pi.trace" 2>/dev/null | cut -d' ' -f1): $(head -n 1 "$WORK/pi.err")"
  done
  echo "pictures: $cases high-bit pictures: $ran ran, $stalled stalled, $crashes crashes or failures"
}

# Texture names without a leading separator: in a tree at .../t, "2\\x"
# must not name .../t2/x nor "_x" .../t_x. The places outside are FIFOs,
# which a read names at once.
run_siblings() {
  local cases=0 out=0 kept=0 crashes=0
  for name in '2\\secret.bmp' '_evil.bmp' '2\\..\\t2\\secret.bmp' '\\Textures\\panel.bmp'; do
    local t="$WORK/t"
    fresh_tree "$t"
    rm -rf "$WORK/t2" "$WORK/t_evil.bmp" && mkdir "$WORK/t2" && mkfifo "$WORK/t2/secret.bmp" "$WORK/t_evil.bmp"
    sed -i "0,/Texture=\"[^\"]*\"/s//Texture=\"$name\"/" "$t/Forms/form_MainForm.xml"
    timeout -k 5 60 "$RUN" --root "$t" --frames 100 >/dev/null 2>"$WORK/si.err"
    local status=$? result; result="$(outcome_of "$status" "$WORK/si.err")"
    cases=$((cases + 1))
    case "$result" in CRASH*|SANITIZER|STALLED|STOPPED*) crashes=$((crashes + 1)) ;; esac
    if grep -qF -e "$WORK/t2/" -e "$WORK/t_evil" "$WORK/si.err"; then
      out=$((out + 1)); result="$result, READ OUTSIDE THE TREE: $(grep -m1 -F -e "$WORK/t2/" -e "$WORK/t_evil" "$WORK/si.err")"
    else
      kept=$((kept + 1)); result="$result, stayed in the tree: $(head -n 1 "$WORK/si.err")"
    fi
    echo "siblings Texture=\"$(printf '%s' "$name" | sed 's/\\\\/\\/g')\": $result"
    rm -rf "$WORK/t2" "$WORK/t_evil.bmp"
  done
  echo "siblings: $cases texture names without a separator: $out read outside the tree, $kept stayed in it, $crashes crashes or stalls"
}

# Damaged options and scores in folders that are links out of the tree:
# nothing outside is renamed or changed.
run_damaged_links() {
  local cases=0 renamed=0 changed=0 clean=0 crashes=0
  for what in "Options out, options cut" "HighScore out, scores cut" "both out, both cut" "Options out, options empty"; do
    local t="$WORK/dl" out="$WORK/outside"
    fresh_tree "$t"
    rm -rf "$out" && mkdir -p "$out"
    [ -e "$t/HighScore/high_score.xml" ] || sed 's/Name="Options"/Name="HighScore"/' "$t/Options/defaults.xml" >"$t/HighScore/high_score.xml"
    case "$what" in
      "Options out"*) mv "$t/Options" "$out/Options" && ln -s "$out/Options" "$t/Options" ;;
      "HighScore out"*) mv "$t/HighScore" "$out/HighScore" && ln -s "$out/HighScore" "$t/HighScore" ;;
      "both out"*) mv "$t/Options" "$out/Options" && ln -s "$out/Options" "$t/Options"
                   mv "$t/HighScore" "$out/HighScore" && ln -s "$out/HighScore" "$t/HighScore" ;;
    esac
    case "$what" in
      *"options cut"|*"both cut") damage "$t/Options/options.xml" cut20 ;;
      *"options empty") damage "$t/Options/options.xml" empty ;;
    esac
    case "$what" in *"scores cut"|*"both cut") damage "$t/HighScore/high_score.xml" cut20 ;; esac
    local before; before="$(find "$out" -type f -exec md5sum {} + | sort)"
    timeout -k 5 60 "$RUN" --root "$t" --frames 160 --input "$WORK/newgame.txt" >/dev/null 2>"$WORK/dl.err"
    local status=$? result; result="$(outcome_of "$status" "$WORK/dl.err")"
    cases=$((cases + 1))
    case "$result" in CRASH*|SANITIZER|STALLED|STOPPED*) crashes=$((crashes + 1)) ;; esac
    local after; after="$(find "$out" -type f -exec md5sum {} + | sort)"
    if grep -q . <<<"$(find "$out" -name '*.damaged*')"; then renamed=$((renamed + 1)); result="$result, RENAMED OUTSIDE THE TREE: $(cd "$out" && find . -name '*.damaged*' | tr '\n' ' ')"
    elif [ "$before" != "$after" ]; then changed=$((changed + 1)); result="$result, CHANGED OUTSIDE THE TREE"
    else clean=$((clean + 1)); result="$result, nothing outside touched"
    fi
    echo "damaged-links $what: $result: $(head -n 1 "$WORK/dl.err")"
  done
  echo "damaged-links: $cases damaged files behind folder links: $renamed renamed outside the tree, $changed changed outside, $clean left outside untouched, $crashes crashes"
}

# Forms whose records are small but whose controls grow: children aligned
# to a large owner, labels whose captions are wide.
run_budgets() {
  local cases=0 named=0 crashes=0 big=0
  python3 - "$WORK" <<'PY'
import sys
d = sys.argv[1]
def form(path, tables):
    text = '<?xml version="1.0" ?><Root>\n<Database Name="MainForm">\n'
    for i, (name, fields, rows) in enumerate(tables):
        text += f'<Table Name="{name}" ID="{i + 1}">\n<Structure Name="{name}Structure">\n'
        text += "".join(f'<Field Name="{f}" Type="{t}"/>\n' for f, t in fields) + '</Structure>\n'
        text += "".join("<Record " + " ".join(f'{k}="{v}"' for k, v in row.items()) + " />\n" for row in rows)
        text += '</Table>\n'
    open(path, "w").write(text + '</Database>\n</Root>')
panel_fields = [("Align", "xdtEnum"), ("Height", "xdtInteger"), ("Left", "xdtInteger"), ("Name", "xdtString"),
                ("Owner", "xdtString"), ("Top", "xdtInteger"), ("Type", "xdtEnum"), ("Visible", "xdtBoolean"),
                ("Width", "xdtInteger"), ("ZOrder", "xdtInteger")]
big = {"Align": "xaNone", "Height": 2048, "Left": 0, "Name": "Big", "Owner": "XDesktop", "Top": 0, "Type": "xct_panel",
       "Visible": "true", "Width": 2048, "ZOrder": 1}
kids = [{"Align": "xaClient", "Height": 1, "Left": 0, "Name": f"C{i}", "Owner": "Big", "Top": 0, "Type": "xct_panel",
         "Visible": "true", "Width": 1, "ZOrder": i + 2} for i in range(40)]
form(f"{d}/aligned.xml", [("A_Panels", panel_fields, [big] + kids)])
label_fields = [("Caption", "xdtString"), ("FontName", "xdtString"), ("FontSize", "xdtInteger"),
                ("FontTexture", "xdtString"), ("Height", "xdtInteger"), ("Left", "xdtInteger"), ("Name", "xdtString"),
                ("Owner", "xdtString"), ("Top", "xdtInteger"), ("Transparent", "xdtBoolean"), ("Type", "xdtEnum"),
                ("Visible", "xdtBoolean"), ("Width", "xdtInteger"), ("ZOrder", "xdtInteger")]
labels = [{"Caption": "W" * 200, "FontName": "\\Fonts\\machine_48.eng", "FontSize": 48, "FontTexture": "\\Fill\\golden.bmp",
           "Height": 1, "Left": 0, "Name": f"L{i}", "Owner": "XDesktop", "Top": 0, "Transparent": "true",
           "Type": "xct_label", "Visible": "true", "Width": 1, "ZOrder": i + 1} for i in range(500)]
form(f"{d}/captioned.xml", [("C_Labels", label_fields, labels)])
PY
  # Beside them, what the records' files load and what their lists draw:
  # 40 panels each with a texture of 2048 x 2048, main menus of 1,000 and
  # 20,000 items (tests/scenarios/budget_forms.py).
  local forms="$(dirname "$0")/../tests/scenarios/budget_forms.py"
  for what in aligned captioned textures "menu 1000" "menu 20000"; do
    local t="$WORK/bu"
    fresh_tree "$t"
    case "$what" in
      aligned|captioned) cp "$WORK/$what.xml" "$t/Forms/form_MainForm.xml" ;;
      *) python3 "$forms" "$t" $what ;;
    esac
    /usr/bin/time -f "%e %U %S %M" -o "$WORK/rss" timeout -k 5 120 "$RUN" --root "$t" --frames 60 \
      --trace "$WORK/bu.trace" >/dev/null 2>"$WORK/bu.err"
    local status=$? result rss seconds menu=""
    result="$(outcome_of "$status" "$WORK/bu.err")"
    read -r seconds user sys rss < <(tail -n 1 "$WORK/rss")
    cases=$((cases + 1))
    case "$result" in CRASH*|SANITIZER|STALLED|STOPPED*) crashes=$((crashes + 1)) ;; esac
    grep -q "form_MainForm.xml.*\(more than a form may take\|past 12582912 pixels\|more items than a canvas\)" \
      "$WORK/bu.err" && named=$((named + 1))
    [ "${rss:-0}" -gt 1048576 ] 2>/dev/null && big=$((big + 1))
    [ "$status" -eq 0 ] && grep -q "^[0-9]* screen MAIN$" "$WORK/bu.trace" 2>/dev/null && menu=", the menu shown"
    echo "budgets $what: $result$menu, max RSS $rss kB, $seconds s (CPU $user + $sys s): $(grep -v '^libpng' "$WORK/bu.err" | sed -n 1p)"
  done
  echo "budgets: $cases forms that grow past their records: $named refused or cut naming the form, $big took more than 1 GB, $crashes crashes"
}

# Pictures whose headers give a size the game cannot show (a BMP of
# 30000 x 30000, a PNG 2^30 high, a JPEG frame of 65535 x 65535) at each
# picture the main form names, its font textures and fonts among them: the
# picture alone is refused, the menu stands and HELP opens. Then 500 labels
# of 4 x 4 with a 2048 x 2048 font texture each, or one shared by all: the
# time to the menu, and what is said.
run_unshowable() {
  local cases=0 stood=0 lost=0 told=0 crashes=0
  python3 - "$WORK" <<'PY'
import struct, sys, zlib
d = sys.argv[1]
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
def png(width, height, body=b"\0\0\0\0"):
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(body)) + chunk(b"IEND", b""))
bmp = b"BM" + struct.pack("<IHHI", 118, 0, 0, 54) + struct.pack("<IiiHHIIiiII", 40, 30000, 30000, 1, 24, 0, 64, 0, 0, 0, 0)
open(f"{d}/bmp", "wb").write(bmp + b"\x40" * (118 - len(bmp)))
open(f"{d}/png", "wb").write(png(1, 1 << 30))
open(f"{d}/jpeg", "wb").write(b"\xff\xd8\xff\xc0\x00\x11\x08\xff\xff\xff\xff\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01"
                              + b"\xff\xd9")
rows = (b"\0" + bytes([90, 60, 30]) * 2048) * 2048
open(f"{d}/tex.png", "wb").write(png(2048, 2048, rows))
PY
  # HELP's row; a menu font that cannot be had leaves the list in the
  # smaller default face, where HELP stands higher.
  printf '30 shot %s\n60 move 400 255\n62 press left\n64 release left\n' "$WORK/un.png" >"$WORK/help.txt"
  printf '30 shot %s\n60 move 400 210\n62 press left\n64 release left\n' "$WORK/un.png" >"$WORK/help_default_face.txt"
  local pictures=(Textures/panel.bmp Fill/golden.bmp Fonts/verdana_bold_24.eng Fonts/machine_48.eng)
  for f in "${pictures[@]}"; do
    for kind in bmp png jpeg; do
      local t="$WORK/un"
      fresh_tree "$t"
      cp "$WORK/$kind" "$t/$f"
      local input="$WORK/help.txt"
      [ "$f" = Fonts/verdana_bold_24.eng ] && input="$WORK/help_default_face.txt"
      timeout -k 5 120 "$RUN" --root "$t" --frames 120 --input "$input" --trace "$WORK/un.trace" \
        >/dev/null 2>"$WORK/un.err"
      local status=$? result outcome
      result="$(outcome_of "$status" "$WORK/un.err")"
      cases=$((cases + 1))
      case "$result" in CRASH*|SANITIZER|STALLED|STOPPED*) crashes=$((crashes + 1)) ;; esac
      outcome="$result"
      if grep -q "past 12582912 pixels\|has no control" "$WORK/un.err"; then lost=$((lost + 1)); outcome="$outcome, THE MENU LOST PARTS"
      elif grep -q "^[0-9]* screen HELP$" "$WORK/un.trace"; then stood=$((stood + 1)); outcome="$outcome, the menu stands and HELP opens"
      else outcome="$outcome, HELP DID NOT OPEN"; fi
      grep -q "larger than the game can show" "$WORK/un.err" && told=$((told + 1)) && outcome="$outcome, told larger than the game can show"
      echo "unshowable $f as $kind: $outcome: $(grep -v '^libpng' "$WORK/un.err" | head -n 1)"
    done
  done
  local timed=0 said=0
  for share in own shared; do
    local t="$WORK/un"
    fresh_tree "$t"
    mkdir -p "$t/Textures/fonts"
    python3 - "$t" "$share" "$WORK/tex.png" <<'PY'
import shutil, sys
t, share, tex = sys.argv[1:]
fields = [("Caption", "xdtString"), ("FontName", "xdtString"), ("FontTexture", "xdtString"), ("Height", "xdtInteger"),
          ("Left", "xdtInteger"), ("Name", "xdtString"), ("Owner", "xdtString"), ("Top", "xdtInteger"),
          ("Type", "xdtEnum"), ("Visible", "xdtBoolean"), ("Width", "xdtInteger"), ("ZOrder", "xdtInteger")]
rows = ""
for i in range(500):
    name = f"t{i}.png" if share == "own" else "t.png"
    if i == 0 or share == "own":
        shutil.copy(tex, f"{t}/Textures/fonts/{name}")
    rows += (f'<Record Caption="A" FontName="\\Fonts\\verdana_bold_24.eng" FontTexture="\\Textures\\fonts\\{name}" '
             f'Height="4" Left="{i % 200}" Name="Tex{i}" Owner="XDesktop" Top="{500 + i // 200 * 5}" Type="xct_label" '
             f'Visible="true" Width="4" ZOrder="{50 + i}" />\n')
structure = "".join(f'<Field Name="{f}" Type="{k}"/>\n' for f, k in fields)
table = f'<Table Name="E_Labels" ID="5">\n<Structure Name="E_LabelsStructure">\n{structure}</Structure>\n{rows}</Table>\n'
path = f"{t}/Forms/form_MainForm.xml"
text = open(path).read().replace("</Database>", table + "</Database>", 1)
open(path, "w").write(text)
PY
    /usr/bin/time -f "%e %U %S %M" -o "$WORK/rss" timeout -k 5 300 "$RUN" --root "$t" --frames 120 \
      --input "$WORK/help.txt" --trace "$WORK/un.trace" >/dev/null 2>"$WORK/un.err"
    local status=$? result seconds user sys rss menu=""
    result="$(outcome_of "$status" "$WORK/un.err")"
    read -r seconds user sys rss < <(tail -n 1 "$WORK/rss")
    cases=$((cases + 1))
    case "$result" in CRASH*|SANITIZER|STALLED|STOPPED*) crashes=$((crashes + 1)) ;; esac
    grep -q "^[0-9]* screen HELP$" "$WORK/un.trace" && menu=", HELP opens from the menu"
    grep -q "past 12582912 pixels" "$WORK/un.err" && said=$((said + 1))
    timed=$((timed + 1))
    echo "unshowable 500 labels, font textures $share: $result$menu, $seconds s (CPU $user + $sys s), max RSS $rss kB: $(grep -v '^libpng' "$WORK/un.err" | head -n 1)"
  done
  echo "unshowable: $cases cases: $stood menus stood with HELP, $lost menus lost parts, $told told larger than the game can show, $said label forms cut naming the form, $crashes crashes"
}

# No options to read: both files gone, the folder a file, the folder or
# both files unreadable to the player. The game must say so.
run_no_options() {
  local cases=0 told=0 silent=0 crashes=0
  for what in "both files gone" "the folder a file" "the folder unreadable" "both files unreadable"; do
    local t="$WORK/no"
    player_tree "$t"
    case "$what" in
      "both files gone") rm "$t/Options/options.xml" "$t/Options/defaults.xml" ;;
      "the folder a file") rm -r "$t/Options" && echo x >"$t/Options" ;;
      "the folder unreadable") chmod 000 "$t/Options" ;;
      "both files unreadable") chmod 000 "$t/Options/options.xml" "$t/Options/defaults.xml" ;;
    esac
    cases=$((cases + 1))
    bounded_run "$t" "$WORK/newgame.txt" 160
    local result="$OUTCOME"
    chmod -R u+rwX "$t" 2>/dev/null
    case "$result" in CRASH*|SANITIZER|STALLED) crashes=$((crashes + 1)) ;; esac
    if grep -q "options" "$WORK/c.err"; then told=$((told + 1)); result="$result, told: $(grep -m1 options "$WORK/c.err")"
    else silent=$((silent + 1)); result="$result, WITHOUT A WORD ABOUT THE OPTIONS"
    fi
    echo "no-options $what: $result"
  done
  echo "no-options: $cases trees without options to read: $told told, $silent without a word, $crashes crashes"
  # Both files gone, OK on the notice, then a save of the options: the file
  # written must hold every shipped row. And the scores' folder unreadable.
  local t="$WORK/no" rows shipped
  player_tree "$t"
  shipped=$(grep -c "<Record " "$t/Options/defaults.xml")
  rm "$t/Options/options.xml" "$t/Options/defaults.xml"
  printf '%s
' '30 move 400 351' '32 press left' '34 release left' '120 move 400 191' '122 press left'     '124 release left' '190 move 400 158' '192 press left' '194 release left' '260 move 300 282' '262 press left'     '264 release left' '280 move 310 568' '282 press left' '284 release left' >"$WORK/no_save.txt"
  bounded_run "$t" "$WORK/no_save.txt" 360
  rows=$(grep -c "<Record " "$t/Options/options.xml" 2>/dev/null)
  echo "no-options then a save: $OUTCOME, options.xml holds ${rows:-0} of the $shipped shipped rows"
  player_tree "$t"
  chmod 000 "$t/HighScore"
  bounded_run "$t" "$WORK/newgame.txt" 60
  chmod -R u+rwX "$t" 2>/dev/null
  echo "no-options scores folder unreadable: $OUTCOME, $(grep -m1 "high_score" "$WORK/c.err" || echo WITHOUT A WORD)"
  echo "no-options saved: ${rows:-0} of $shipped rows after a save without options to read"
}

# What stands in the place of a file the game reads and saves: a loop of
# links, a FIFO, a link to nothing, a link to /dev/zero, a folder, for the
# options, the defaults, the high scores, level 1 and the font cache. Two
# starts, the first with a save of the options: each must be told at the
# first start, the options saved or their refusal said with its reason,
# and the font cache made again and quiet at the second start.
run_file_kinds() {
  local cases=0 crashes=0 told=0 silent=0 saved=0 reasoned=0 unsaid=0 remade=0 again=0
  # AUDIO SETUP, the music switch, APPLY: one save of the options.
  printf '%s\n' '60 move 400 191' '62 press left' '64 release left' '130 move 400 158' '132 press left' \
    '134 release left' '200 move 300 282' '202 press left' '204 release left' '220 move 310 568' \
    '222 press left' '224 release left' >"$WORK/fk_save.txt"
  for f in Options/options.xml Options/defaults.xml HighScore/high_score.xml Levels/level_1.xml Cache/font_cache.xml; do
    for kind in loop FIFO "link to nothing" "link to /dev/zero" folder; do
      local t="$WORK/fk" input="$WORK/newgame.txt"
      player_tree "$t"
      [ "$f" != Options/options.xml ] || input="$WORK/fk_save.txt"
      [ "$f" != Cache/font_cache.xml ] || bounded_run "$t" "$WORK/newgame.txt" 20
      (cd "$(dirname "$t/$f")" && n="$(basename "$f")" && rm -rf "$n" && case "$kind" in
        loop) ln -s "$n.other" "$n" && ln -s "$n" "$n.other" ;;
        FIFO) mkfifo "$n" ;;
        "link to nothing") ln -s gone.xml "$n" ;;
        "link to /dev/zero") ln -s /dev/zero "$n" ;;
        folder) mkdir "$n" ;;
      esac; [ "$(id -u)" -ne 0 ] || chown -h 65534:65534 "$n")
      cases=$((cases + 1))
      bounded_run "$t" "$input" 300
      local result="$OUTCOME" err; err="$(cat "$WORK/c.err")"
      case "$result" in CRASH*|SANITIZER|STALLED) crashes=$((crashes + 1)) ;; esac
      if grep -qF "$t/$f" <<<"$err"; then told=$((told + 1)); result="$result, told: $(grep -F -m1 "$t/$f" <<<"$err")"
      else silent=$((silent + 1)); result="$result, WITHOUT A WORD"
      fi
      if [ "$f" = Options/options.xml ]; then
        local written=""
        for w in "$t/$f" "$t/Options/gone.xml"; do [ -f "$w" ] && grep -q 'Audio\\Music" Value="false"' "$w" && written=1; done
        if [ -n "$written" ]; then saved=$((saved + 1)); result="$result, saved"
        elif grep -q "options could not be saved to .*: " <<<"$err"; then reasoned=$((reasoned + 1)); result="$result, refused with a reason"
        else unsaid=$((unsaid + 1)); result="$result, NOT SAVED WITHOUT A REASON"
        fi
      fi
      if [ "$f" = Cache/font_cache.xml ]; then
        if [ -f "$t/$f" ] && [ ! -L "$t/$f" ]; then remade=$((remade + 1)); result="$result, made again"; fi
        bounded_run "$t" "$WORK/newgame.txt" 20
        if grep -q font_cache "$WORK/c.err"; then again=$((again + 1)); result="$result, told again at the next start"; fi
      fi
      echo "file-kinds $f as $kind: $result"
      rm -rf "$t"
    done
  done
  echo "file-kinds: $cases files of other kinds: $told told at start, $silent without a word, $crashes crashes; options: $saved saved, $reasoned refused with a reason, $unsaid refused without one; font cache: $remade made again, $again told again at the next start"
}

# ---- Fast typing: keys of one frame in the editor and the name entry.

# Writes the input that types WORDS random words of LENGTH characters
# from frame FROM on, seeded, with key rollover and Shift, several presses
# and releases in one frame: prints the words; the frame after the last
# word's keys is the file's last line ("# next F").
#   typing_input SEED FROM WORDS LENGTH PREFIX_FILE OUT
# PREFIX_FILE holds the lines (frame offsets from each word's start) that
# come before each word; the word's keys begin 14 frames in, the lines
# with "@" after them ("@ 10 move 1 2": 10 frames after the keys).
typing_input() {
  python3 - "$@" <<'PY'
import random, sys
seed, start, words, length, prefix_file, out = sys.argv[1:]
rng = random.Random(int(seed))
rows = ["qwertyuiop", "asdfghjkl", "zxcvbnm"]
codes = {c: 0x10 + i for i, c in enumerate(rows[0])}
codes.update({c: 0x1E + i for i, c in enumerate(rows[1])})
codes.update({c: 0x2C + i for i, c in enumerate(rows[2])})
codes.update({str(d): 1 + d for d in range(1, 10)})
codes["0"] = 11
codes["-"] = 12
plain = "".join(rows) + "0123456789-"
before, after = [], []
for line in open(prefix_file).read().splitlines():
    (after if line.startswith("@") else before).append(line.lstrip("@ ").split(None, 1))
lines, typed, frame = [], [], int(start)
for _ in range(int(words)):
    word = ""
    for _ in range(int(length)):
        c = rng.choice(plain)
        if rng.random() < 0.25:
            c = "_" if c == "-" else c.upper()
        word += c
    typed.append(word)
    for off, rest in before:
        lines.append((frame + int(off), rest))
    # Presses and releases: the next key goes down before the last comes
    # up when both want Shift alike and are two keys; Shift changes between
    # two letters.
    events, shift, pending = [], False, None
    for c in word:
        want = c.isupper() or c == "_"
        code = codes[c.lower() if c != "_" else "-"]
        if want != shift or pending == code:
            if pending is not None:
                events.append(("keyup", pending))
                pending = None
        if want != shift:
            events.append(("keydown" if want else "keyup", 42))
            shift = want
        events.append(("keydown", code))
        if pending is not None:
            events.append(("keyup", pending))
            pending = None
        if rng.random() < 0.5:
            pending = code
        else:
            events.append(("keyup", code))
    if pending is not None:
        events.append(("keyup", pending))
    if shift:
        events.append(("keyup", 42))
    f = frame + 14
    for verb, code in events:
        if rng.random() < 0.3:
            f += 1
        lines.append((f, "%s %d" % (verb, code)))
    for off, rest in after:
        lines.append((f + int(off), rest))
    frame = f + 40
with open(out, "w") as o:
    for f, rest in sorted(lines, key=lambda l: l[0]):
        o.write("%d %s\n" % (f, rest))
    o.write("# next %d\n" % frame)
print(" ".join(typed))
PY
}

# Words typed fast into the editor's name field and saved (a level file
# under each), and names typed fast into the name entry after level 1 is
# won (the high-score table holds each), a few seeds each.
run_fast_typing() {
  local words=0 meant=0 other=0 crashes=0 names=0 names_meant=0 names_other=0
  cat >"$WORK/ft_editor.txt" <<'IN'
0 move 43 535
1 press left
3 release left
6 keydown 29
7 keydown 30
8 keyup 30
9 keyup 29
10 keydown 14
11 keyup 14
@ 4 move 231 545
@ 5 press left
@ 7 release left
IN
  for seed in 1 2 3 4; do
    local t="$WORK/ft" typed
    fresh_tree "$t"
    printf '30 move 400 282\n31 press left\n33 release left\n60 move 256 583\n61 press left\n63 release left\n' \
      >"$WORK/ft_in.txt"
    typed=$(typing_input "$seed" 100 5 16 "$WORK/ft_editor.txt" "$WORK/ft_keys.txt")
    cat "$WORK/ft_keys.txt" >>"$WORK/ft_in.txt"
    local frames; frames=$(awk '$1 == "#" { print $3 + 20 }' "$WORK/ft_keys.txt")
    timeout -k 5 300 "$RUN" --root "$t" --frames "$frames" --input "$WORK/ft_in.txt" >/dev/null 2>"$WORK/ft.err"
    local status=$? result; result="$(outcome_of "$status" "$WORK/ft.err")"
    case "$result" in CRASH*|SANITIZER|STOPPED*|STALLED) crashes=$((crashes + 1)) ;; esac
    local saved; saved=$(cd "$t/Levels" && find . -maxdepth 1 -newer "$WORK/ft_in.txt" -name '*.xml' -printf '%f ' | sed 's/\.xml//g')
    for word in $typed; do
      words=$((words + 1))
      if [ -s "$t/Levels/$word.xml" ]; then meant=$((meant + 1)); else other=$((other + 1)); fi
    done
    echo "fast typing editor, seed $seed: $result; typed: $typed; saved: $saved"
  done
  local replay="$build/tools/replay/qmreplay"
  "$replay" "$(dirname "$0")/../data/Levels/src/level_1.txt" mouse | grep -v '^#' >"$WORK/ft_win.txt"
  printf '@ 10 keydown 28\n@ 12 keyup 28\n' >"$WORK/ft_name.txt"
  for seed in 1 2 3; do
    local t="$WORK/ft" typed
    fresh_tree "$t"
    { cat "$WORK/ft_win.txt"
      printf '700 move 650 553\n701 press left\n703 release left\n750 move 293 351\n751 press left\n753 release left\n'
    } >"$WORK/ft_in.txt"
    typed=$(typing_input "$seed" 866 1 12 "$WORK/ft_name.txt" "$WORK/ft_keys.txt")
    cat "$WORK/ft_keys.txt" >>"$WORK/ft_in.txt"
    timeout -k 5 300 "$RUN" --root "$t" --frames 980 --input "$WORK/ft_in.txt" >/dev/null 2>"$WORK/ft.err"
    local status=$? result; result="$(outcome_of "$status" "$WORK/ft.err")"
    case "$result" in CRASH*|SANITIZER|STOPPED*|STALLED) crashes=$((crashes + 1)) ;; esac
    names=$((names + 1))
    local stored; stored=$(grep -o 'Record Name="[^"]*" Value="[1-9]' "$t/HighScore/high_score.xml" 2>/dev/null | sed -n 1p | cut -d'"' -f2)
    if [ "$stored" = "$typed" ]; then names_meant=$((names_meant + 1)); else names_other=$((names_other + 1)); fi
    echo "fast typing name entry, seed $seed: $result; typed: $typed; stored: $stored"
  done
  echo "fast typing: $words words in the editor: $meant saved as typed, $other otherwise; $names names: $names_meant stored as typed, $names_other otherwise; $crashes crashes, errors or stalls"
}

# List boxes of many items, each timed against the shipped menu in the same
# run (the least CPU of three turns of each), and the main menu's font in
# a form that cannot be had: the menu must still open OPTIONS (at the row
# it takes in the default face).
run_list_boxes() {
  local cases=0 crashes=0 reached=0 named=0
  local forms="$(dirname "$0")/../tests/scenarios/list_box_form.py" shipped="$WORK/lb0"
  fresh_tree "$shipped"
  "$RUN" --root "$shipped" --frames 30 >/dev/null 2>&1
  # Prints the least CPU seconds and the last run's exit status.
  least_cpu() {
    local tree="$1" best="" cpu status
    for _ in 1 2 3; do
      /usr/bin/time -f "%U %S" -o "$WORK/lb.time" timeout -k 5 120 "$RUN" --root "$tree" --frames 30 \
        >/dev/null 2>"$WORK/lb.err"
      status=$?
      cpu=$(awk '{ print $1 + $2 }' "$WORK/lb.time" | tail -n 1)
      best=$(awk -v a="$best" -v b="$cpu" 'BEGIN { print (a == "" || b < a) ? b : a }')
    done
    echo "$best $status"
  }
  for count in 50 200 1000 5000; do
    local t="$WORK/lb" cpu base status result
    fresh_tree "$t"
    python3 "$forms" "$t" "$count"
    "$RUN" --root "$t" --frames 30 >/dev/null 2>&1
    read -r cpu status < <(least_cpu "$t")
    result="$(outcome_of "$status" "$WORK/lb.err"): $(grep -v '^libpng' "$WORK/lb.err" | head -n 1)"
    read -r base _ < <(least_cpu "$shipped")
    cases=$((cases + 1))
    case "$result" in CRASH*|SANITIZER|STALLED|STOPPED*) crashes=$((crashes + 1)) ;; esac
    echo "list-boxes $count items: CPU $cpu s, the shipped menu $base s, $(awk -v a="$cpu" -v b="$base" \
      'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }') times; $result"
  done
  python3 - "$WORK/lb64.png" <<'PY'
import sys, zlib, struct
c = lambda k, d: struct.pack(">I", len(d)) + k + d + struct.pack(">I", zlib.crc32(k + d) & 0xffffffff)
open(sys.argv[1], "wb").write(b"\x89PNG\r\n\x1a\n" + c(b"IHDR", struct.pack(">IIBBBBB", 64, 64, 8, 2, 0, 0, 0))
    + c(b"IDAT", zlib.compress((b"\0" + b"\x50\x90\xd0" * 64) * 64)) + c(b"IEND", b""))
PY
  printf '40 move 400 172\n42 press left\n44 release left\n' >"$WORK/lb_options.txt"
  local font=Fonts/verdana_bold_24.eng
  for what in "missing" "a link loop" "a FIFO" "a folder" "a 64x64 picture"; do
    local t="$WORK/lbf"
    fresh_tree "$t"
    (cd "$t" && case "$what" in
      "missing") rm "$font" ;;
      "a link loop") rm "$font" && ln -s loop.eng "$font" && ln -s verdana_bold_24.eng Fonts/loop.eng ;;
      "a FIFO") rm "$font" && mkfifo "$font" ;;
      "a folder") rm "$font" && mkdir "$font" ;;
      "a 64x64 picture") cp "$WORK/lb64.png" "$font" ;;
    esac)
    timeout -k 5 60 "$RUN" --root "$t" --frames 90 --input "$WORK/lb_options.txt" --trace "$WORK/lb.trace" \
      >/dev/null 2>"$WORK/lb.err"
    local status=$? result
    result="$(outcome_of "$status" "$WORK/lb.err")"
    cases=$((cases + 1))
    case "$result" in CRASH*|SANITIZER|STALLED|STOPPED*) crashes=$((crashes + 1)) ;; esac
    grep -q "verdana_bold_24.eng" "$WORK/lb.err" && named=$((named + 1))
    if grep -q "^[0-9]* screen OPTIONS$" "$WORK/lb.trace"; then reached=$((reached + 1)); result="$result, OPTIONS opened"
    else result="$result, OPTIONS NOT OPENED"
    fi
    echo "list-boxes menu font $what: $result: $(head -n 1 "$WORK/lb.err")"
  done
  echo "list-boxes: $cases cases: $crashes crashes; the menu font that cannot be had: $named named, OPTIONS opened $reached of 5"
}

# The options table: the options file whole, lacking rows, damaged or
# missing, beside defaults that are whole, cut short, without rows, a FIFO
# or missing. The options file's own state decides the notice; no load
# may lose the player's rows or touch the defaults.
run_options_table() {
  local cells=0 right=0 wrong=0 lost=0 crashes=0
  for options in whole lacking damaged missing; do
    for defaults in whole cut "without rows" FIFO missing; do
      local t="$WORK/ot" o d want
      fresh_tree "$t"
      o="$t/Options/options.xml" d="$t/Options/defaults.xml"
      sed -i 's|</Table>|<Record Name="Main\\Load\\Code" Value="QX7" />\n</Table>|' "$o"
      case "$options" in
        lacking) sed -i '/Controller\\Up"\|Audio\\Music"/d' "$o" ;;
        damaged) head -c 600 "$o" >"$WORK/ot_cut" && mv "$WORK/ot_cut" "$o" ;;
        missing) rm "$o" ;;
      esac
      case "$defaults" in
        cut) head -c 600 "$d" >"$WORK/ot_cut" && mv "$WORK/ot_cut" "$d" ;;
        "without rows") sed -i '/<Record /d' "$d" ;;
        FIFO) rm "$d" && mkfifo "$d" ;;
        missing) rm "$d" ;;
      esac
      local before_o="" before_d=""
      [ -f "$o" ] && before_o=$(md5sum <"$o")
      [ -f "$d" ] && before_d=$(md5sum <"$d")
      case "$options:$defaults" in
        damaged:*) want="OPTIONS FILE DAMAGED" ;;
        whole:*|*:whole) want="" ;;
        lacking:*) want="OPTIONS COMPLETED" ;;
        missing:*) want="NO OPTIONS CAN BE READ" ;;
      esac
      cells=$((cells + 1))
      timeout -k 5 60 "$RUN" --root "$t" --frames 60 --trace "$WORK/ot.trace" >/dev/null 2>"$WORK/ot.err"
      local status=$? result told
      result="$(outcome_of "$status" "$WORK/ot.err")"
      case "$result" in CRASH*|SANITIZER|STALLED|STOPPED*) crashes=$((crashes + 1)) ;; esac
      told=$(sed -n 's/^[0-9]* notice //p' "$WORK/ot.trace" 2>/dev/null | paste -sd, -)
      if [ "$told" = "$want" ]; then right=$((right + 1)); else wrong=$((wrong + 1)); result="$result, WANTED \"$want\""; fi
      local kept="kept"
      if [ "$options" = damaged ]; then
        [ "$(md5sum <"$o.damaged" 2>/dev/null)" = "$before_o" ] || kept="THE DAMAGED FILE LOST"
      elif [ -n "$before_o" ] && [ "$(md5sum <"$o")" != "$before_o" ]; then kept="THE OPTIONS FILE CHANGED"
      fi
      [ -f "$d" ] && [ "$(md5sum <"$d")" != "$before_d" ] && kept="THE DEFAULTS CHANGED"
      [ "$kept" = kept ] || lost=$((lost + 1))
      echo "options-table options $options, defaults $defaults: $result, told \"$told\", files $kept"
    done
  done
  echo "options-table: $cells cells: $right told as the options file's state asks, $wrong otherwise; $lost lost or changed a file; $crashes crashes"
}

# Option values the game cannot use: each read as the shipped value and
# told once; with odd keys, level 1 is still won by its recorded keys (an
# OK on the notice first, when there is one).
run_odd_values() {
  local cases=0 told=0 silent=0 keys=0 won=0 crashes=0
  "$build/tools/replay/qmreplay" "$(dirname "$0")/../data/Levels/src/level_1.txt" keys >"$WORK/ov_keys.txt"
  local frames; frames=$(sed -n 's/^# frames //p' "$WORK/ov_keys.txt")
  while IFS='|' read -r what changes; do
    local t="$WORK/ov" o
    fresh_tree "$t"
    o="$t/Options/options.xml"
    IFS=';' read -ra pairs <<<"$changes"
    for pair in "${pairs[@]}"; do
      sed -i "s|Name=\"${pair%%=*}\" Value=\"[^\"]*\"|Name=\"${pair%%=*}\" Value=\"${pair#*=}\"|" "$o"
    done
    cases=$((cases + 1))
    timeout -k 5 60 "$RUN" --root "$t" --frames 60 --trace "$WORK/ov.trace" >/dev/null 2>"$WORK/ov.err"
    local status=$? result notice=""
    result="$(outcome_of "$status" "$WORK/ov.err")"
    case "$result" in CRASH*|SANITIZER|STALLED|STOPPED*) crashes=$((crashes + 1)) ;; esac
    if grep -q " notice " "$WORK/ov.trace"; then
      told=$((told + 1)); notice=1; result="$result, told: $(grep -m1 "options" "$WORK/ov.err" | cut -c1-160)"
    else silent=$((silent + 1)); result="$result, WITHOUT A WORD"
    fi
    if [ "${what#key}" != "$what" ]; then
      keys=$((keys + 1))
      { [ -n "$notice" ] && printf '30 move 400 351\n32 press left\n34 release left\n'; cat "$WORK/ov_keys.txt"; } >"$WORK/ov_play.txt"
      timeout -k 5 120 "$RUN" --root "$t" --frames "$frames" --input "$WORK/ov_play.txt" --audio-log "$WORK/ov.audio" \
        >/dev/null 2>"$WORK/ov.err"
      if grep -q "LevelComplete.track.ogg" "$WORK/ov.audio" 2>/dev/null; then won=$((won + 1)); result="$result; level 1 won by its keys"
      else result="$result; LEVEL 1 NOT WON BY ITS KEYS"
      fi
    fi
    echo "odd-values $what: $result"
  done <<'EOF_CASES'
key 999|Main\\Options\\Controller\\Left=999
key -5|Main\\Options\\Controller\\Right=-5
key 256|Main\\Options\\Controller\\Up=256
key 0|Main\\Options\\Controller\\Down=0
keys all the same|Main\\Options\\Controller\\Left=203;Main\\Options\\Controller\\Right=203;Main\\Options\\Controller\\Up=203;Main\\Options\\Controller\\Down=203;Main\\Options\\Controller\\Select=203
resolution abc|Main\\Options\\Display\\Resolution=abc
resolution 0 X 0|Main\\Options\\Display\\Resolution=0 X 0
volume -50|Main\\Options\\Audio\\SoundVolume=-50
volume 1e9|Main\\Options\\Audio\\MusicVolume=1e9
volume loud|Main\\Options\\Audio\\SoundVolume=loud
Sound maybe|Main\\Options\\Audio\\Sound=maybe
EOF_CASES
  echo "odd-values: $cases odd values: $told told, $silent without a word; $won of $keys with odd keys won level 1 by its keys; $crashes crashes"
}

case "$part" in
  damage) run_damage ;;
  random) run_random ;;
  kills) run_kills ;;
  links) run_links ;;
  trees) run_trees ;;
  display) run_display ;;
  memory) run_memory ;;
  hostile) run_hostile ;;
  numbers) run_numbers ;;
  cache) run_cache ;;
  forms) run_forms ;;
  fonts) run_fonts ;;
  unreadable) run_unreadable ;;
  folders) run_folders ;;
  sheets) run_sheets ;;
  stopped-wm) run_stopped_wm ;;
  answers) run_answers ;;
  pictures) run_pictures ;;
  siblings) run_siblings ;;
  damaged-links) run_damaged_links ;;
  budgets) run_budgets ;;
  unshowable) run_unshowable ;;
  no-options) run_no_options ;;
  file-kinds) run_file_kinds ;;
  fast-typing) run_fast_typing ;;
  list-boxes) run_list_boxes ;;
  options-table) run_options_table ;;
  odd-values) run_odd_values ;;
  all) run_damage; run_random; run_kills; run_trees; run_display; run_memory; run_hostile; run_links; run_numbers
       run_cache; run_forms; run_fonts; run_unreadable; run_folders; run_sheets; run_stopped_wm
       run_answers; run_pictures; run_siblings; run_damaged_links; run_budgets; run_unshowable; run_no_options; run_file_kinds
       run_fast_typing; run_list_boxes; run_options_table; run_odd_values ;;
esac
