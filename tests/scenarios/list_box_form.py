"""list_box_form.py TREE COUNT

Gives the main form of a copied data tree a list box of COUNT items beside
the shipped menu, with fonts of its own. Its state fonts come after its
Items in the record, so the items are read first and then synchronised
with the fonts, as a form file makes them."""
import sys


def list_box(count):
    fields = [("FontBackColor", "xdtInteger"), ("FontColor", "xdtInteger"), ("FontName", "xdtString"),
              ("FontSize", "xdtInteger"), ("Height", "xdtInteger"), ("Items", "xdtTable"), ("Left", "xdtInteger"),
              ("Name", "xdtString"), ("Owner", "xdtString"), ("PushedFontColor", "xdtInteger"), ("SelectedFontColor", "xdtInteger"),
              ("Top", "xdtInteger"), ("Type", "xdtEnum"),
              ("Visible", "xdtBoolean"), ("Width", "xdtInteger"), ("ZOrder", "xdtInteger")]
    structure = "".join(f'<Field Name="{f}" Type="{t}"/>\n' for f, t in fields)
    box = ('<Record FontBackColor="16777215" FontColor="0" FontName="\\Fonts\\verdana_14.eng" FontSize="14" '
           'Height="120" Items="BoxItems" Left="20" Name="Box" Owner="XDesktop" PushedFontColor="255" SelectedFontColor="32768" Top="380" Type="xct_listbox" '
           'Visible="true" Width="160" ZOrder="40" />\n')
    items = "".join(f'<Record Caption="ROW {k}" Key="{k}" />\n' for k in range(1, count + 1))
    return (f'<Table Name="E_Boxes" ID="5">\n<Structure Name="E_BoxesStructure">\n{structure}</Structure>\n{box}'
            '</Table>\n<Table Name="BoxItems" ID="-1">\n<Structure Name="BoxItemsStructure">\n'
            '<Field Name="Caption" Type="xdtString"/>\n<Field Name="Key" Type="xdtInteger"/>\n</Structure>\n'
            f'{items}</Table>\n')


def main():
    tree, count = sys.argv[1], int(sys.argv[2])
    path = f"{tree}/Forms/form_MainForm.xml"
    with open(path) as f:
        text = f.read()
    with open(path, "w") as f:
        f.write(text.replace("</Database>", list_box(count) + "</Database>", 1))


if __name__ == "__main__":
    main()
