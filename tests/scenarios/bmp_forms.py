"""Writes a 24-bit BMP again in another form (sourced by scenarios):
bmp_forms.py IN OUT 565|8|32. 565: 16 bits a pixel with 5-6-5 masks; 8: a
palette of the picture's colours (at most 256); 32: BGRX words whose fourth
byte is 0xFF. Colours that 5-6-5 cannot hold are rounded down."""
import struct
import sys


def read24(path):
    data = open(path, "rb").read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bpp, compression = struct.unpack_from("<iiHHI", data, 18)
    if bpp != 24 or compression != 0:
        sys.exit(f"{path}: not a 24-bit BMP")
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(abs(height)):
        at = offset + y * stride
        rows.append([tuple(data[at + 3 * x:at + 3 * x + 3]) for x in range(width)])  # BGR
    if height > 0:
        rows.reverse()
    return width, abs(height), rows


def write(path, width, height, bpp, compression, extra, rows_bytes, colours=0):
    image = b"".join(r + b"\0" * (-len(r) % 4) for r in reversed(rows_bytes))
    offset = 14 + 40 + len(extra)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, compression, len(image), 2835, 2835, colours,
                       0)
    with open(path, "wb") as out:
        out.write(b"BM" + struct.pack("<IHHI", offset + len(image), 0, 0, offset) + info + extra + image)


def main():
    source, target, form = sys.argv[1:4]
    width, height, rows = read24(source)
    if form == "565":
        masks = struct.pack("<III", 0xF800, 0x07E0, 0x001F)
        rows_bytes = [b"".join(struct.pack("<H", (r >> 3) << 11 | (g >> 2) << 5 | b >> 3) for b, g, r in row)
                      for row in rows]
        write(target, width, height, 16, 3, masks, rows_bytes)
    elif form == "8":
        palette = sorted({p for row in rows for p in row})
        if len(palette) > 256:
            sys.exit(f"{source}: more than 256 colours")
        index = {p: i for i, p in enumerate(palette)}
        rows_bytes = [bytes(index[p] for p in row) for row in rows]
        write(target, width, height, 8, 0, b"".join(bytes(p) + b"\0" for p in palette), rows_bytes, len(palette))
    elif form == "32":
        rows_bytes = [b"".join(bytes(p) + b"\xff" for p in row) for row in rows]
        write(target, width, height, 32, 0, b"", rows_bytes)
    else:
        sys.exit(f"unknown form {form}")


main()
