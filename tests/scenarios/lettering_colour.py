# lettering_colour.py PNG X0 Y0 X1 Y1: the mean colour ("R G B") of the
# lettering, the bright pixels, in the box, and how many there are.
import sys

from png_reader import read_png

w, h, bpp, rows = read_png(sys.argv[1])
x0, y0, x1, y1 = map(int, sys.argv[2:6])
sums, n = [0, 0, 0], 0
for y in range(y0, y1):
    for x in range(x0, x1):
        px = rows[y][bpp * x:bpp * x + 3]
        if max(px) > 150:
            n += 1
            for k in range(3): sums[k] += px[k]
print(" ".join(str(s // max(n, 1)) for s in sums), n)
