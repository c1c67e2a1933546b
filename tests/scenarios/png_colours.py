"""png_colours.py SHOT.png R,G,B,TOLERANCE... -- LEFT,TOP,RIGHT,BOTTOM...

Prints a line per colour: for each rectangle (right and bottom excluded),
how many of its pixels are within TOLERANCE of the colour in every
channel. Reads the 8-bit RGB and RGBA pictures that the runner's
snapshots are."""
import sys

from png_reader import read_png


def main():
    args = sys.argv[2:]
    if "--" not in args:
        sys.exit(__doc__)
    split = args.index("--")
    colours = [[int(v) for v in spec.split(",")] for spec in args[:split]]
    rects = [[int(v) for v in rect.split(",")] for rect in args[split + 1:]]
    width, height, bpp, rows = read_png(sys.argv[1])
    for r, g, b, tolerance in colours:
        counts = []
        for left, top, right, bottom in rects:
            n = 0
            for y in range(max(top, 0), min(bottom, height)):
                row = rows[y]
                for x in range(max(left, 0), min(right, width)):
                    i = x * bpp
                    if abs(row[i] - r) <= tolerance and abs(row[i + 1] - g) <= tolerance and \
                            abs(row[i + 2] - b) <= tolerance:
                        n += 1
            counts.append(str(n))
        print(" ".join(counts))


main()
