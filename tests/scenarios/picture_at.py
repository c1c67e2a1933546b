"""picture_at.py SCREEN.xwd PICTURE.bmp X Y

Checks that the keyed picture stands with its top-left corner exactly at
the screen point X, Y of an X screenshot (xwd -root): nineteen in twenty
of its visible (not black) pixels match the screen there within a small
tolerance. Prints the match; exits 1 below it."""
import sys

from cursor_at_pointer import read_bmp, read_xwd, score


def main():
    shot, picture, x, y = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    w, h, at = read_xwd(shot)
    match = score(at, w, h, read_bmp(picture), x, y)
    print("match %.2f" % match)
    return 0 if match >= 0.95 else 1


if __name__ == "__main__":
    sys.exit(main())
