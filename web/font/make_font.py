#!/usr/bin/env python3
"""Writes cp437-8x16.hex, the page's font: the 256 glyphs of code page 437,
8x16 pixels each, taken from an 8x16 BDF font by the program's own CP437
table (ui/cp437.cpp). One line a glyph: its byte, then sixteen rows of two
hex digits, top row first, the high bit the left pixel.

    make_font.py FONT.bdf > web/font/cp437-8x16.hex

The font shipped was made from Terminus Font's ter-u16n (Debian's
xfonts-terminus, converted to BDF with pcf2bdf); see LICENSE.OFL beside it.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]


def cp437_table():
    """The 256 code points, from the two tables of ui/cp437.cpp."""
    src = (ROOT / "ui" / "cp437.cpp").read_text()

    def table(name):
        body = re.search(name + r" = \{(.*?)\};", src, re.S).group(1)
        return [int(v, 16) for v in re.findall(r"0x([0-9A-Fa-f]{4})", body)]

    low, high = table("kLow"), table("kHigh")
    assert len(low) == 32 and len(high) == 128
    mid = list(range(0x20, 0x7F)) + [0x2302]
    return low + mid + high


def read_bdf(path):
    """Glyph bitmaps by code point, as 16 row bytes in an 8x16 cell."""
    glyphs, ascent = {}, 12
    code, bbx, rows, in_bitmap = None, None, [], False
    for line in pathlib.Path(path).read_text(errors="replace").splitlines():
        words = line.split()
        if not words:
            continue
        if words[0] == "FONT_ASCENT":
            ascent = int(words[1])
        elif words[0] == "ENCODING":
            code = int(words[1])
        elif words[0] == "BBX":
            bbx = [int(w) for w in words[1:5]]
        elif words[0] == "BITMAP":
            in_bitmap, rows = True, []
        elif words[0] == "ENDCHAR":
            w, h, xoff, yoff = bbx
            cell = [0] * 16
            top = ascent - (h + yoff)
            for i, r in enumerate(rows):
                y = top + i
                if 0 <= y < 16:
                    bits = int(r, 16) >> (len(r) * 4 - 8) if len(r) >= 2 else int(r, 16)
                    cell[y] = (bits >> xoff if xoff >= 0 else bits << -xoff) & 0xFF
            glyphs[code] = cell
            in_bitmap = False
        elif in_bitmap:
            rows.append(words[0])
    return glyphs


def main():
    glyphs = read_bdf(sys.argv[1])
    missing = []
    out = []
    for byte, cp in enumerate(cp437_table()):
        cell = glyphs.get(cp)
        if cell is None:
            missing.append(f"{byte:02X} U+{cp:04X}")
            cell = [0] * 16
        out.append(f"{byte:02X} " + "".join(f"{b:02X}" for b in cell))
    if missing:
        sys.exit("no glyph for " + ", ".join(missing))
    print("\n".join(out))


if __name__ == "__main__":
    main()
