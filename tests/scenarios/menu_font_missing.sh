# The main menu's font that cannot be had (gone, a loop of links, a FIFO,
# a folder, a picture that is no strip): the font is named on stderr, the
# menu shows its seven items in the default face and a click on OPTIONS
# opens the options screen.
source "$(dirname "$0")/runner.bash"
python3 - "$WORK/picture.png" <<'PY'
import sys, zlib, struct
c = lambda k, d: struct.pack(">I", len(d)) + k + d + struct.pack(">I", zlib.crc32(k + d) & 0xffffffff)
open(sys.argv[1], "wb").write(b"\x89PNG\r\n\x1a\n" + c(b"IHDR", struct.pack(">IIBBBBB", 64, 64, 8, 2, 0, 0, 0))
    + c(b"IDAT", zlib.compress((b"\0" + b"\x50\x90\xd0" * 64) * 64)) + c(b"IEND", b""))
PY
# The rows of each line of lettering (gold, or the hover's light cyan)
# between the columns 300 and 500 below the top panel, one line "TOP BOTTOM" each.
bands() {
  PYTHONPATH="$(dirname "$0")" python3 - "$1" <<'PY'
import sys
from png_reader import read_png
w, h, bpp, rows = read_png(sys.argv[1])
lit = [sum(1 for x in range(300, 500) if sum(rows[y][x * bpp:x * bpp + 3]) > 400) > 2 for y in range(100, h)] + [False]
start = None
for y, on in enumerate(lit):
    if on and start is None:
        start = y
    elif not on and start is not None:
        print(start + 100, y + 99)
        start = None
PY
}
font=Fonts/verdana_bold_24.eng
for what in gone loop fifo folder picture; do
  t="$WORK/t_$what"
  copy_tree "$t"
  case "$what" in
    gone) rm "$t/$font" ;;
    loop) rm "$t/$font" && ln -s loop.eng "$t/$font" && ln -s verdana_bold_24.eng "$t/Fonts/loop.eng" ;;
    fifo) rm "$t/$font" && mkfifo "$t/$font" ;;
    folder) rm "$t/$font" && mkdir "$t/$font" ;;
    picture) cp "$WORK/picture.png" "$t/$font" ;;
  esac
  echo "5 move 700 560" >"$WORK/away.txt"
  run --root "$t" --frames 40 --input "$WORK/away.txt" --shot "30:$WORK/menu_$what.png"
  [ "$STATUS" -eq 0 ] || fail "$what: exit status $STATUS: $(cat "$WORK/err")"
  grep -q "^quellmark: the font $t/$font " "$WORK/err" || fail "$what: the font not named: $(cat "$WORK/err")"
  bands "$WORK/menu_$what.png" >"$WORK/bands.txt"
  [ "$(grep -c . "$WORK/bands.txt")" -eq 7 ] || fail "$what: not the seven items: $(tr '\n' ' ' <"$WORK/bands.txt")"
  read -r top bottom < <(sed -n 3p "$WORK/bands.txt")
  printf '40 move 400 %d\n42 press left\n44 release left\n' $(((top + bottom) / 2)) >"$WORK/input.txt"
  run --root "$t" --frames 90 --input "$WORK/input.txt" --trace "$WORK/trace.txt"
  [ "$STATUS" -eq 0 ] || fail "$what: exit status $STATUS: $(cat "$WORK/err")"
  grep -q "^[0-9]* screen OPTIONS$" "$WORK/trace.txt" || fail "$what: OPTIONS not reached: $(grep screen "$WORK/trace.txt")"
done
keep "$WORK/menu_gone.png"
echo "ok"
