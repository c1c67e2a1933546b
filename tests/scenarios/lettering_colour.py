# lettering_colour.py PNG X0 Y0 X1 Y1: the mean colour ("R G B") of the
# lettering, the bright pixels, in the box, and how many there are.
import struct, sys, zlib


def read_png(path):
    data = open(path, "rb").read()
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour == 2, "8-bit RGB only"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), width * 3, [], bytearray(width * 3)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b, c = prev[i], prev[i - 3] if i >= 3 else 0
            if kind == 1: line[i] = (line[i] + a) & 255
            elif kind == 2: line[i] = (line[i] + b) & 255
            elif kind == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, rows

w, rows = read_png(sys.argv[1])
x0, y0, x1, y1 = map(int, sys.argv[2:6])
sums, n = [0, 0, 0], 0
for y in range(y0, y1):
    for x in range(x0, x1):
        px = rows[y][3 * x:3 * x + 3]
        if max(px) > 150:
            n += 1
            for k in range(3): sums[k] += px[k]
print(" ".join(str(s // max(n, 1)) for s in sums), n)
