# A piece that rolls into the square under a resting pointer stays drawn in
# every frame, and the highlight stays on the pointer's square. Level 21's
# second recorded move with the drag ending a square short, on the empty
# square the sphere rolls into: it falls on to the teleport, and once it
# is carried away the stone above comes down, rolls into that square and
# falls.
source "$(dirname "$0")/runner.bash"
HERE="$(dirname "$0")"
MKLEVEL="${QM_BINARY_DIR}/tools/mklevel/mklevel"
REPLAY="${QM_BINARY_DIR}/tools/replay/qmreplay"
mkdir -p "$WORK/src"
cp "${QM_SOURCE_DIR}/data/Levels/src/level_21.txt" "$WORK/src/level_1.txt"
copy_tree "$WORK/tree"
"$MKLEVEL" "$WORK/src" "$WORK/tree/Levels" >/dev/null || fail "mklevel could not write the level"
"$REPLAY" "$WORK/src/level_1.txt" mouse >"$WORK/replay.txt" || fail "qmreplay"
# The second move: the point of the press on the sphere, then the release.
# The drag's last point becomes the square left of the press.
read -r press px py <<<"$(awk '/press left/ { if (++n == 3) { print $1, x, y; exit } } $2 == "move" { x = $3; y = $4 }' "$WORK/replay.txt")"
read -r release <<<"$(awk '/release left/ { if (++n == 3) { print $1; exit } }' "$WORK/replay.txt")"
# Up to the pointer's next move, to the third piece.
read -r next <<<"$(awk -v r="$release" '$1 > r && $2 == "move" { print $1; exit }' "$WORK/replay.txt")"
[ -n "$next" ] || fail "no second move in: $(cat "$WORK/replay.txt")"
awk -v p="$press" -v r="$release" -v x=$((px - 41)) '
  $1 > p && $1 < r && $2 == "move" { last = NR }
  { line[NR] = $0 }
  END { for (i = 1; i <= NR; i++) { if (i == last) { split(line[i], f, " "); print f[1], "move", x, f[4] } else print line[i] } }
' "$WORK/replay.txt" >"$WORK/input.txt"
shots=()
for ((f = release + 1; f < next; f++)); do shots+=(--shot "$f:$WORK/f$f.png"); done
# Only the squares looked at below are kept.
run --root "$WORK/tree" --frames "$next" --input "$WORK/input.txt" "${shots[@]}" \
  --shot-area "$((px - 41 - 25)),$((py - 70)),95,140"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS: $(cat "$WORK/err")"
# The stone's greys in the squares it crosses (above its own, its own, the
# pointer's and the one below; the highlight's corners left out), and the
# highlight's light corners only on the pointer's square.
python3 - "$HERE" "$WORK" "$((release + 1))" "$((next - 1))" "$((px - 41))" "$py" <<'PY' || fail "the stone or the highlight strayed"
import sys
sys.path.insert(0, sys.argv[1])
from png_reader import read_png
work, first, last, cx, cy = sys.argv[2], *map(int, sys.argv[3:])


def look(f):
    w, h, bpp, rows = read_png(f"{work}/f{f}.png")
    if (w, h) != (95, 140):
        sys.exit(f"frame {f}: a shot of {w} x {h}, not of the area asked")
    stone = 0
    corners = []
    for y in range(cy - 70, cy + 70):
        row = rows[y - (cy - 70)]
        for x in range(cx - 25, cx + 70):
            i = (x - (cx - 25)) * bpp
            r, g, b = row[i:i + 3]
            if (r, g, b) == (0xC8, 0xD2, 0xE6):
                corners.append((x, y))
            elif (r, g, b) != (0x6B, 0x6F, 0x78) and 90 <= r <= 210 and abs(r - g) <= 10 and abs(g - b) <= 12:
                stone += 1
    return stone, corners


# The last frame shows everything at rest: its highlight, which must hold
# the pointer, is where every frame's may be.
_, rest = look(last)
if not rest:
    sys.exit("no highlight at rest")
box = (min(x for x, _ in rest), min(y for _, y in rest), max(x for x, _ in rest), max(y for _, y in rest))
if not (box[0] <= cx <= box[2] and box[1] <= cy <= box[3]):
    sys.exit(f"the highlight at rest {box} is not under the pointer {(cx, cy)}")
bad = []
for f in range(first, last + 1):
    stone, corners = look(f)
    # About 580 at rest; the pointer covers a part of it as it rolls.
    if stone < 250:
        bad.append(f"frame {f}: {stone} stone pixels")
    away = [(x, y) for x, y in corners if not (box[0] <= x <= box[2] and box[1] <= y <= box[3])]
    if away:
        bad.append(f"frame {f}: highlight at {away[0]}, off the pointer's square {box}")
print("\n".join(bad), file=sys.stderr)
sys.exit(1 if bad else 0)
PY
echo "ok"
