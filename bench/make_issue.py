#!/usr/bin/python3
"""Deterministic CP437 test issues for the terminal comparison.

  make_issue.py DIR [--lines 10000] [--indexed-lines 2000] [--entries 40]

writes into DIR:
  LRW-1.TXT        a plain issue (no "<>" marker) of --lines lines;
  LRW-2.TXT        an indexed issue of --indexed-lines lines whose first line
                   is the "<>" marker and which has --entries index lines;
  LRW-1.utf8.txt   LRW-1.TXT through `iconv -f 437 -t UTF-8`, for less.

Every line of the plain issue starts with its 5-digit number and a blank, so
a screen dump tells which line is at the top; lines are 6 to 253 characters
long (the longest a stored line keeps whole), end in CR LF and mix prose,
accented letters, shade bars and framed headings. No byte below 0x20 and no
0x7F or 0xFF occurs, so the text has no Ctrl-Z and converts cleanly.
"""

import argparse
import os
import random
import shutil
import subprocess

MAX_LEN = 253

_WORDS = (
    "issue reader modem sysop upload board archive floppy colour cursor page scroll "
    "menu index article review editor letter column printer keyboard mouse screen "
    "memory driver file text line night call node message mail network zine story "
    "the a of and to in is was for on with as at by from that this it not but all "
    "new old next last first long short great small fast slow quiet loud good bad "
    "week month year today tonight weekend summer winter spring autumn"
).split()
_ACCENTED = bytes([0x80, 0x81, 0x82, 0x84, 0x85, 0x87, 0x8A, 0x94, 0x99, 0x9A, 0xA0, 0xA4, 0xE1])
_SHADES = bytes([0xB0, 0xB1, 0xB2, 0xDB])
# double-line frame: top-left, top-right, bottom-left, bottom-right, across, down
_TL, _TR, _BL, _BR, _HZ, _VT = 0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA


def _prose(rng, n):
    """n bytes of word salad, with an accented letter now and then."""
    out = bytearray()
    while len(out) < n:
        word = rng.choice(_WORDS).encode("ascii")
        if rng.random() < 0.05:
            word = bytes([rng.choice(_ACCENTED)]) + word[1:]
        out += word + (b". " if rng.random() < 0.12 else b" ")
    return bytes(out[:n])


def _length(rng):
    """Most lines fit the screen, some run long, a few are the longest kept."""
    r = rng.random()
    if r < 0.02:
        return MAX_LEN
    if r < 0.67:
        return rng.randint(6, 78)
    if r < 0.87:
        return rng.randint(79, 160)
    return rng.randint(161, MAX_LEN)


def plain_lines(count, seed=437):
    """The lines of a plain issue, without line ends."""
    rng = random.Random(seed)
    lines = []
    while len(lines) < count:
        no = len(lines) + 1
        tag = b"%05d " % no
        r = rng.random()
        if r < 0.03 and len(lines) + 3 <= count:
            title = _prose(rng, rng.randint(8, 40)).upper().strip() or b"NEWS"
            bar = bytes([_HZ]) * (len(title) + 4)
            lines.append(tag + bytes([_TL]) + bar + bytes([_TR]))
            lines.append(b"%05d " % (no + 1) + bytes([_VT]) + b"  " + title + b"  " + bytes([_VT]))
            lines.append(b"%05d " % (no + 2) + bytes([_BL]) + bar + bytes([_BR]))
            continue
        n = _length(rng)
        if r < 0.06:
            body = bytes(rng.choice(_SHADES) for _ in range(n - len(tag)))
        elif r < 0.12:
            body = b""  # a "blank" line still carries its number
        else:
            body = _prose(rng, n - len(tag))
        lines.append(tag + body)
    lines[0] = b"00001 " + bytes([_TL, _HZ, _HZ]) + b" LIRROWEN TEST ISSUE " + bytes([_HZ, _HZ, _TR])
    if count > 1:
        lines[-1] = b"%05d " % count + bytes([_SHADES[2]]) + b" END OF TEST ISSUE " + bytes(
            [_SHADES[2]])
    return lines


def indexed_lines(count, entries, seed=438):
    """An indexed issue: the marker line, then text with evenly spread index lines."""
    lines = plain_lines(count, seed)
    lines[0] = b"<> Lirrowen test issue with an article index"
    step = max(1, (count - 1) // max(1, entries))
    for k in range(entries):
        at = 1 + k * step
        if at >= count:
            break
        # articles first, the reviews after them, as an issue's index runs
        marker = b"~" if k < entries * 2 // 3 else b"^"
        lines[at] = marker + b" Article %02d: " % (k + 1) + _prose(random.Random(k), 30).strip()
    return lines


def to_utf8(src, dst):
    """The conversion a user of less would run; Python's codec where iconv is missing."""
    if shutil.which("iconv"):
        with open(dst, "wb") as out:
            subprocess.run(["iconv", "-f", "437", "-t", "UTF-8", src], stdout=out, check=True)
        return
    with open(src, "rb") as f:
        text = f.read().decode("cp437")
    with open(dst, "wb") as f:
        f.write(text.encode("utf-8"))


def write_issue(path, lines):
    for ln in lines:
        assert len(ln) <= MAX_LEN and not any(b < 0x20 or b in (0x7F, 0xFF) for b in ln), ln
    with open(path, "wb") as f:
        f.write(b"".join(ln + b"\r\n" for ln in lines))


def make_all(folder, lines=10000, indexed=2000, entries=40):
    """Writes the three files; returns their paths (plain, indexed, utf-8)."""
    os.makedirs(folder, exist_ok=True)
    plain = os.path.join(folder, "LRW-1.TXT")
    index = os.path.join(folder, "LRW-2.TXT")
    utf8 = os.path.join(folder, "LRW-1.utf8.txt")
    write_issue(plain, plain_lines(lines))
    write_issue(index, indexed_lines(indexed, entries))
    to_utf8(plain, utf8)
    return plain, index, utf8


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("dir")
    p.add_argument("--lines", type=int, default=10000)
    p.add_argument("--indexed-lines", type=int, default=2000)
    p.add_argument("--entries", type=int, default=40)
    a = p.parse_args()
    for path in make_all(a.dir, a.lines, a.indexed_lines, a.entries):
        print(path)


if __name__ == "__main__":
    main()
