"""text_look.py SCREEN.xwd LEFT TOP RIGHT BOTTOM

Prints how the text in that rectangle of an X screenshot (xwd -root) is
drawn: "lit" in the hover colours (bright cyan), "plain" in gold, or
"none" when neither shows."""
import sys

from cursor_at_pointer import read_xwd


def main():
    shot = sys.argv[1]
    left, top, right, bottom = (int(v) for v in sys.argv[2:6])
    w, h, at = read_xwd(shot)
    lit = plain = 0
    for y in range(max(top, 0), min(bottom, h)):
        for x in range(max(left, 0), min(right, w)):
            r, g, b = at(x, y)
            if b > 150 and g > 150 and r < 150:
                lit += 1
            elif r > 150 and b < 110:
                plain += 1
    print("lit" if lit > plain else "plain" if plain > 0 else "none")


main()
