"""cursor_in_shot.py SHOT.png CURSOR_FOLDER X Y

Checks that one of the cursor's pictures (the .bmp files under the folder,
each animation's frames) stands with its top-left corner at X, Y of a runner snapshot, or a
pixel left of it, above it or both (the drawn cursor moves in steps of two
pixels). Exits 1, naming the best match, when none does."""
import glob
import sys

from cursor_at_pointer import read_bmp, score
from png_reader import read_png


def main():
    shot, folder, x, y = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    w, h, bpp, rows = read_png(shot)

    def at(px, py):
        o = px * bpp
        return tuple(rows[py][o:o + 3])

    best = 0.0
    for frame in sorted(glob.glob(folder + "/**/*.bmp", recursive=True)):
        visible = read_bmp(frame)
        for dx, dy in ((0, 0), (1, 0), (0, 1), (1, 1)):
            best = max(best, score(at, w, h, visible, x - dx, y - dy))
    if best >= 0.9:
        print("cursor at %d,%d (match %.2f)" % (x, y, best))
        return 0
    print("no cursor at %d,%d (best match %.2f)" % (x, y, best))
    return 1


if __name__ == "__main__":
    sys.exit(main())
