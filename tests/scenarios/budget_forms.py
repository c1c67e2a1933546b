"""budget_forms.py TREE textures|menu COUNT

Rewrites the main form of a copied data tree past its budget:
"textures" adds a table of 40 panels of 1 x 1, each with a texture of its
own of 2048 x 2048 (a small file: one colour); "menu" gives the main menu
COUNT items, the shipped seven first."""
import os
import struct
import sys
import zlib


def png(path, width, height):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    rows = (b"\0" + bytes([90, 60, 30]) * width) * height
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def textures(tree, text):
    os.makedirs(f"{tree}/Textures/big", exist_ok=True)
    records = ""
    for i in range(40):
        png(f"{tree}/Textures/big/t{i}.png", 2048, 2048)
        records += (f'<Record Height="1" Left="{i}" Name="Big{i}" Owner="XDesktop" Texture="\\Textures\\big\\t{i}.png" '
                    f'Top="70" Type="xct_panel" Visible="true" Width="1" ZOrder="{50 + i}" />\n')
    fields = "".join(f'<Field Name="{f}" Type="{t}"/>\n' for f, t in [
        ("Height", "xdtInteger"), ("Left", "xdtInteger"), ("Name", "xdtString"), ("Owner", "xdtString"),
        ("Texture", "xdtString"), ("Top", "xdtInteger"), ("Type", "xdtEnum"), ("Visible", "xdtBoolean"),
        ("Width", "xdtInteger")])
    table = (f'<Table Name="E_Textures" ID="5">\n<Structure Name="E_TexturesStructure">\n{fields}</Structure>\n'
             f'{records}</Table>\n')
    return text.replace("</Database>", table + "</Database>", 1)


def menu(text, count):
    first = text.index('<Record Caption="NEW GAME"')
    end = text.index("</Table>", first)
    row = text[first:text.index("\n", first) + 1]
    more = "".join(row.replace('Caption="NEW GAME" Key="1"', f'Caption="ITEM {k}" Key="{k}"')
                   for k in range(8, count + 1))
    return text[:end] + more + text[end:]


def main():
    tree, what = sys.argv[1], sys.argv[2]
    path = f"{tree}/Forms/form_MainForm.xml"
    with open(path) as f:
        text = f.read()
    text = textures(tree, text) if what == "textures" else menu(text, int(sys.argv[3]))
    with open(path, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
