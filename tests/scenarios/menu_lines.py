"""menu_lines.py bands SHOT.png LEFT RIGHT
menu_lines.py lit SHOT.png LEFT RIGHT TOP BOTTOM

bands: prints the top and bottom rows of each line of lettering (gold or
the hover's cyan) between the columns LEFT and RIGHT, one line "TOP BOTTOM"
each, top to bottom. lit: exits 0 when the rows TOP to BOTTOM hold the
hover's cyan lettering and no other rows do, else prints the lit rows."""
import sys

from png_reader import read_png


def kinds(path, left, right):
    w, h, bpp, rows = read_png(path)
    out = []
    for y in range(h):
        row, lit, plain = rows[y], 0, 0
        for x in range(left, right):
            r, g, b = row[x * bpp], row[x * bpp + 1], row[x * bpp + 2]
            if b > 150 and g > 150 and r < 150:
                lit += 1
            elif r > 120 and r > b + 40:
                plain += 1
        out.append((lit > 2, plain > 2))
    return out


def bands(marks):
    found, start = [], None
    for y, on in enumerate(marks + [False]):
        if on and start is None:
            start = y
        elif not on and start is not None:
            found.append((start, y - 1))
            start = None
    return found


def main():
    mode, shot, left, right = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    marks = kinds(shot, left, right)
    if mode == "bands":
        # Below the upper panel only.
        for top, bottom in bands([(a or b) and y > 100 for y, (a, b) in enumerate(marks)]):
            print(top, bottom)
        return 0
    top, bottom = int(sys.argv[5]), int(sys.argv[6])
    lit = bands([a for a, _ in marks])
    if len(lit) == 1 and lit[0][0] >= top - 1 and lit[0][1] <= bottom + 1:
        return 0
    print("lit rows %s, not %d to %d" % (lit, top, bottom))
    return 1


if __name__ == "__main__":
    sys.exit(main())
