#!/usr/bin/env bash
# Damaged files, random input and kills during saves, on copies of a built
# tree: prints one line per case and the totals.
#   tools/robustness-campaign.sh BUILD_DIR [damage|random|kills|links|all] [SCALE]
# SCALE multiplies the random frames and the kills (default 1).
set -uo pipefail
build="$(cd "${1:?build folder}" && pwd)"
part="${2:-all}"
scale="${3:-1}"
RUN="$build/quellmark-run"
QMDATA="$build/tools/qmdata/qmdata"
TREE="$build/tree"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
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
               environment.xml XXMLDatabase/Default/get_table_names.xsl XXMLDatabase/Default/escape.xsl)
  local modes=(cut20 half onebyte empty flip doctype latin1 wide huge gone)
  local cases=0 crashes=0 sanitizer=0 kept=0 told=0 ran=0 refused=0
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
      echo "damage $f $m: $outcome"
    done
  done
  echo "damage: $cases cases: $ran ran, $refused stopped with a reason, $crashes crashes, $sanitizer sanitizer reports; $kept kept aside, $told told on screen"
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
    ran=$(grep -o "frames [0-9]*" "$WORK/out" | head -n 1 | cut -d' ' -f2)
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
# music switch, APPLY, OK, through the real program. The link must stay,
# and the file it leads to must hold the new value.
run_links() {
  local cases=0 kept=0 lost=0 crashes=0
  printf '%s\n' '60 move 400 191' '62 press left' '64 release left' '130 move 400 158' '132 press left' \
    '134 release left' '200 move 300 282' '202 press left' '204 release left' '220 move 310 568' \
    '222 press left' '224 release left' '260 move 500 568' '262 press left' '264 release left' >"$WORK/audio.txt"
  local l="$WORK/l"
  for where in "same folder" "another folder" "relative, another folder" "a link to a link" "not there yet"; do
    fresh_tree "$l"
    rm -rf "$WORK/elsewhere" && mkdir -p "$WORK/elsewhere"
    local opts="$l/Options/options.xml" file
    case "$where" in
      "same folder") file="$l/Options/player.xml"; mv "$opts" "$file"; ln -s player.xml "$opts" ;;
      "another folder") file="$WORK/elsewhere/options.xml"; mv "$opts" "$file"; ln -s "$file" "$opts" ;;
      "relative, another folder") file="$l/mine/options.xml"; mkdir -p "$l/mine"; mv "$opts" "$file"; ln -s ../mine/options.xml "$opts" ;;
      "a link to a link") file="$WORK/elsewhere/options.xml"; mv "$opts" "$file"; ln -s "$file" "$WORK/elsewhere/hop"; ln -s "$WORK/elsewhere/hop" "$opts" ;;
      "not there yet") file="$WORK/elsewhere/new.xml"; rm "$opts"; ln -s "$file" "$opts" ;;
    esac
    "$RUN" --root "$l" --frames 300 --input "$WORK/audio.txt" >"$WORK/out" 2>"$WORK/err"
    local status=$? outcome
    cases=$((cases + 1))
    if [ "$status" -ge 128 ] || grep -q "AddressSanitizer\|runtime error" "$WORK/err"; then
      crashes=$((crashes + 1)); outcome="CRASH $status"
    elif [ -L "$opts" ] && grep -q 'Name="Main\\Options\\Audio\\Music" Value="false"' "$file" 2>/dev/null; then
      kept=$((kept + 1)); outcome="the link stays, its file saved"
    else
      lost=$((lost + 1)); outcome="LOST: $( [ -L "$opts" ] && echo "link stays" || echo "link replaced"), $(grep -o 'Audio\\Music" Value="[a-z]*"' "$file" 2>/dev/null || echo "no file")"
    fi
    echo "link $where: $outcome"
  done
  echo "links: $cases saves over a linked options.xml: $kept kept the link and saved, $lost lost, $crashes crashes"
}

case "$part" in
  damage) run_damage ;;
  random) run_random ;;
  kills) run_kills ;;
  links) run_links ;;
  all) run_damage; run_random; run_kills; run_links ;;
esac
