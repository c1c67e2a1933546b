"""cursor_at_pointer.py SCREEN.xwd CURSOR.bmp X Y

Checks that the drawn cursor's picture stands with its top-left corner at
the screen point X, Y in an X screenshot (xwd -root), or a pixel left of it,
above it or both (the drawn cursor moves by whole mouse counts of two
pixels, and stands short of the pointer by the odd pixel carried): nine in
ten of the picture's visible (not black) pixels match the screen there
within a small tolerance. Exits 1 with the best match found nearby
otherwise."""
import struct
import sys


def read_xwd(path):
    data = open(path, "rb").read()
    h = struct.unpack(">25I", data[:100])
    header_size, depth, width, height = h[0], h[3], h[4], h[5]
    byte_order, bits_per_pixel, bytes_per_line, ncolors = h[7], h[11], h[12], h[19]
    if bits_per_pixel not in (24, 32) or depth != 24:
        sys.exit("unexpected screenshot format: %d bits a pixel, depth %d" % (bits_per_pixel, depth))
    pixels = data[header_size + 12 * ncolors:]
    size = bits_per_pixel // 8

    def at(x, y):
        o = y * bytes_per_line + size * x
        b = pixels[o:o + size]
        if byte_order == 0:  # least significant byte first: B G R
            return b[2], b[1], b[0]
        return tuple(b[size - 3:size])

    return width, height, at


def read_bmp(path):
    data = open(path, "rb").read()
    offset = struct.unpack("<I", data[10:14])[0]
    width, height = struct.unpack("<ii", data[18:26])
    bpp = struct.unpack("<H", data[28:30])[0]
    if bpp != 24:
        sys.exit("cursor picture is not 24-bit")
    row = (width * 3 + 3) & ~3
    visible = []
    for y in range(abs(height)):
        src = (abs(height) - 1 - y) if height > 0 else y
        for x in range(width):
            o = offset + src * row + 3 * x
            b, g, r = data[o], data[o + 1], data[o + 2]
            if (r, g, b) != (0, 0, 0):
                visible.append((x, y, (r, g, b)))
    return visible


def score(at, w, h, visible, px, py):
    good = 0
    for x, y, colour in visible:
        sx, sy = px + x, py + y
        if 0 <= sx < w and 0 <= sy < h:
            if all(abs(a - b) <= 24 for a, b in zip(at(sx, sy), colour)):
                good += 1
    return good / len(visible)


def main():
    shot, cursor, x, y = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    w, h, at = read_xwd(shot)
    visible = read_bmp(cursor)
    here = score(at, w, h, visible, x, y)
    for dx, dy in ((0, 0), (1, 0), (0, 1), (1, 1)):
        match = score(at, w, h, visible, x - dx, y - dy)
        if match >= 0.9:
            print("cursor at %d,%d (match %.2f)" % (x - dx, y - dy, match))
            return 0
    best = max(((score(at, w, h, visible, x + dx, y + dy), dx, dy)
                for dx in range(-40, 41, 2) for dy in range(-40, 41, 2)))
    print("no cursor at %d,%d (match %.2f); best nearby %+d,%+d (match %.2f)" % (x, y, here, best[1], best[2], best[0]))
    return 1


if __name__ == "__main__":
    sys.exit(main())
