#!/usr/bin/env python3
"""The reader's page in headless Chromium: its screens against the
terminal's golden screens, keys and the mouse, archives given to the file
input, a damaged one, and the end of a run. A screenshot of each screen
compared is kept in the artefacts folder.

    browser_test.py --site build-web/site --make-archive PROGRAM [--artefacts DIR]
"""
import argparse
import base64
import gzip
import pathlib
import shutil
import subprocess
import sys
import tarfile
import tempfile
import unittest
import zipfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from browser import Browser, ReaderPage, Server, find_chromium  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
ARGS = None


def golden(name):
    """A golden dump of tests/golden: its 25 text rows and 25 rows of colour bytes."""
    lines = (ROOT / "tests" / "golden" / (name + ".txt")).read_text(encoding="utf-8").split("\n")
    text = lines[1:26]
    attrs = [[int(row[i:i + 2], 16) for i in range(0, 160, 2)] for row in lines[27:52]]
    return text, attrs


def indexed_issue():
    """The indexed issue of the golden screens' own test, byte for byte."""
    t = "<> Lirrowen, the golden issue\r\n"
    titles = ["Editorial", "Letters to the desk", "Modems compared", "Review: Disk Lore",
              "The sysop's corner", "Review: Baud Times", "Short stories", "Upload of the month",
              "Puzzles", "Next issue"]
    n = 0
    for title in titles:
        t += ("^ " if title.startswith("Review") else "~ ") + title + "\r\n"
        for _ in range(3):
            n += 1
            t += "Text of article %d.\r\n" % n
    return t.encode("cp437")


PLAIN_ISSUE = b"A plain issue\r\nwithout an index.\r\n"
LONG_ISSUE = b"".join(b"Line %d\r\n" % i for i in range(1, 101))


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="lirrowen-browser-")
        cls.dir = pathlib.Path(cls.tmp.name)
        cls.server = Server(ARGS.site)
        cls.browser = Browser(ARGS.chromium)
        cls.page = ReaderPage(cls.browser, cls.server.url)
        cls.artefacts = pathlib.Path(ARGS.artefacts)
        cls.artefacts.mkdir(parents=True, exist_ok=True)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()
        cls.tmp.cleanup()

    def setUp(self):
        self.page.load()

    def write(self, name, data):
        path = self.dir / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
        return path

    def read_from(self, *paths):
        """Gives the page these files and waits for the reader to start on them."""
        runs = self.browser.eval("lirrowen.runs()")
        self.page.give_files(paths)
        self.browser.wait_for("lirrowen.runs() > %d" % runs)
        self.page.settle()

    def expect_golden(self, name):
        want_text, want_attrs = golden(name)
        got = self.page.screen()
        self.page.screenshot(self.artefacts / (name + ".png"))
        diffs = [(y + 1, x + 1) for y in range(25) for x in range(80)
                 if got["text"][y][x] != want_text[y][x] or got["attrs"][y][x] != want_attrs[y][x]]
        self.assertEqual(diffs[:5], [], "%s: %d cells differ, first at (row, column) %s\n%s"
                         % (name, len(diffs), diffs[:1], "\n".join(got["text"])))

    def row(self, y):
        return self.page.text()[y - 1]

    def top_line(self):
        """The viewer's first text row, inside its frame."""
        return self.row(3)[2:78].strip()

    # ---- The screens, cell for cell ----

    def test_screens_match_the_terminal(self):
        self.read_from(self.write("golden/LRW-1.TXT", indexed_issue()),
                       self.write("golden/LRW-2.TXT", PLAIN_ISSUE))
        p = self.page
        self.expect_golden("opening_screen")
        p.key("F2")
        self.expect_golden("issue_menu")
        p.keys("L", "I")
        self.expect_golden("issue_menu_search")
        p.keys("ArrowDown", "ArrowDown", "Enter")
        self.expect_golden("not_found_window")
        p.keys("F2", "ArrowUp", "Enter")
        self.expect_golden("notice_window")
        p.keys("Escape", "ArrowUp", "Enter", "ArrowDown", "ArrowDown", "ArrowDown")
        self.expect_golden("article_menu")
        p.key("Enter")
        self.expect_golden("viewer")

    # ---- The canvas ----

    def test_cells_are_drawn_in_vga_colours_blinking_where_they_blink(self):
        # A screen of its own on a canvas of its own: one cell set, its pixels read back.
        probe = """((ch, attr, blink, phase, cursor) => {
            const s = new LrwScreen(document.createElement('canvas'));
            const cells = new Uint8Array(4000);
            cells[0] = ch; cells[1] = attr;
            s.phase.text = phase; s.phase.cursor = phase;
            s.update(cells, cursor ? {x: 1, y: 1, start: 6, end: 7} : {x: 1, y: 1, start: -1, end: -1},
                     blink, null);
            Object.values(s.timers).forEach(clearInterval);
            const px = s.ctx.getImageData(0, 0, 9, 16).data;
            const rgb = (x, y) => { const i = (y * 9 + x) * 4;
                return (px[i] << 16 | px[i + 1] << 8 | px[i + 2]).toString(16).padStart(6, '0'); };
            return [...Array(16).keys()].map(y => [...Array(9).keys()].map(x => rgb(x, y)).join(' '));
        })"""
        def cell(ch, attr, blink=False, phase=True, cursor=False):
            rows = self.browser.eval("%s(%d, %d, %s, %s, %s)" % (
                probe, ch, attr, str(blink).lower(), str(phase).lower(), str(cursor).lower()))
            return [r.split() for r in rows]
        font = {int(line[:2], 16): bytes.fromhex(line[3:])
                for line in (ROOT / "web/font/cp437-8x16.hex").read_text().splitlines()}

        def expect(rows, ch, fg, bg):
            for y in range(16):
                for x in range(8):
                    self.assertEqual(rows[y][x], fg if font[ch][y] & (0x80 >> x) else bg, (ch, x, y))

        expect(cell(ord("A"), 0x1E), ord("A"), "ffff55", "0000aa")      # yellow on blue
        expect(cell(ord("A"), 0xCF), ord("A"), "ffffff", "ff5555")      # bright background
        expect(cell(ord("A"), 0x8F, blink=True), ord("A"), "ffffff", "000000")
        expect(cell(ord("A"), 0x8F, blink=True, phase=False), 0, "ffffff", "000000")
        expect(cell(ord("A"), 0x0F, blink=True, phase=False), ord("A"), "ffffff", "000000")
        # The ninth column repeats the eighth for the line-drawing characters only.
        line = cell(0xC4, 0x07)
        self.assertEqual([r[8] for r in line], [r[7] for r in line])
        self.assertEqual({r[8] for r in cell(0xDB, 0x07)}, {"aaaaaa"})
        self.assertEqual({r[8] for r in cell(0xB3, 0x07)}, {"000000"})
        # The cursor's two scan lines, in the cell's colour, while it shows.
        shown = cell(32, 0x1E, cursor=True)
        self.assertEqual([y for y in range(16) if shown[y][0] == "ffff55"], [13, 14])
        self.assertEqual({r[0] for r in cell(32, 0x1E, cursor=True, phase=False)}, {"0000aa"})

    def test_the_screen_scales_by_whole_multiples(self):
        # (room, scale): the largest whole multiple of 720x400 that fits, at least 1.
        for room, k in [((1500, 900), 2), ((2200, 1300), 3), ((1439, 2000), 1), ((500, 300), 1)]:
            got = self.browser.eval("""(() => { const s = new LrwScreen(document.createElement('canvas'));
                s.fit(%d, %d); return [s.canvas.style.width, s.canvas.style.height]; })()""" % room)
            self.assertEqual(got, ["%dpx" % (720 * k), "%dpx" % (400 * k)], room)

    # ---- Keys and the mouse ----

    def open_long_issue(self):
        self.read_from(self.write("long/LRW-3.TXT", LONG_ISSUE))
        # Past the opening screen to issue 3; F2, which the viewer takes and
        # ignores, closes the notice.
        self.page.keys("F2", "ArrowDown", "ArrowDown", "Enter", "F2")
        self.assertEqual(self.top_line(), "Line 1")

    def test_viewer_keys(self):
        self.open_long_issue()
        # (key, first line shown after it)
        for key, top in [("PageDown", 22), ("PageDown", 43), ("ArrowUp", 42), ("Ctrl+PageDown", 80),
                         ("Ctrl+PageUp", 1), ("Ctrl+End", 80), ("ArrowDown", 80), ("Ctrl+Home", 1),
                         ("End", 1)]:
            self.page.key(key)
            self.assertEqual(self.top_line(), "Line %d" % top, "after " + key)

    def test_menu_keys(self):
        p = self.page
        p.keys("F2", "PageDown")
        self.assertIn("Lirrowen #16", self.row(20))
        p.key("End")
        self.assertIn("Lirrowen #9 ", self.row(6))
        self.assertIn("Lirrowen #23", self.row(20))
        p.keys("Home", "Ctrl+X", "Ctrl+C")  # WordStar: down one, then a page down
        self.assertIn("Lirrowen #17", self.row(20))

    def test_mouse_clicks_wheel_and_held_button(self):
        self.open_long_issue()
        p = self.page
        p.wheel(40, 10, 1)
        self.assertEqual(self.top_line(), "Line 4")
        p.wheel(40, 10, -1)
        self.assertEqual(self.top_line(), "Line 1")
        # Held on the down arrow, the text goes on scrolling until it is let go.
        p.mouse("mousePressed", 79, 24, "left", 1, settle=False)
        self.browser.wait_for("lirrowen.screen().text[2].slice(2, 78).trim() === 'Line 6'")
        p.mouse("mouseReleased", 79, 24, "left", 0)
        top = int(self.top_line().split()[1])
        self.assertGreaterEqual(top, 6)
        self.assertTrue(self.page.screen()["pointer"], "the pointer shows once the mouse moved")
        p.click(40, 10, "right")  # back to the issue menu
        self.assertIn("Lirrowen Selection Menu", self.row(1), "\n".join(self.page.text()))
        # A click highlights an entry, a second opens it.
        p.click(30, 10)
        self.assertEqual(self.page.screen()["attrs"][9][30], 0x4F)
        p.click(30, 10)
        self.assertIn("file name LRW-5.TXT", "".join(self.page.text()))

    # ---- Files ----

    def test_archives_are_read(self):
        issue = indexed_issue()
        zip_path = self.dir / "issues.zip"
        with zipfile.ZipFile(zip_path, "w", zipfile.ZIP_DEFLATED) as z:
            z.writestr("LIRROWEN/lrw-1.txt", issue)
        plain_tar = self.dir / "issues.tar"
        with tarfile.open(plain_tar, "w") as t:
            t.add(self.write("tar/LRW-1.TXT", issue), "issues/LRW-1.TXT")
        archives = [zip_path]
        for mode, suffix in [("w:gz", "tgz"), ("w:bz2", "tar.bz2"), ("w:xz", "tar.xz")]:
            path = self.dir / ("issues." + suffix)
            with tarfile.open(path, mode) as t:
                t.add(self.dir / "tar/LRW-1.TXT", "LRW-1.TXT")
            archives.append(path)
        if shutil.which("zstd"):  # CI installs it; elsewhere the zstd case may be missing
            subprocess.run(["zstd", "-q", "-f", str(plain_tar), "-o",
                            str(self.dir / "issues.tar.zst")], check=True)
            archives.append(self.dir / "issues.tar.zst")
        for fmt in ("7z", "lha"):
            path = self.dir / ("issues." + fmt)
            subprocess.run([ARGS.make_archive, fmt, str(path),
                            "LRW-1.TXT=" + str(self.dir / "tar/LRW-1.TXT")], check=True)
            archives.append(path)
        for path in archives:
            with self.subTest(archive=path.name):
                self.page.load()
                self.read_from(path)
                self.page.keys("F2", "Enter")
                self.assertEqual(self.row(1).strip(), "Lirrowen #1")
                self.assertIn("Modems compared", "".join(self.page.text()))

    def test_damaged_archive_stops_with_its_runtime_error(self):
        zip_path = self.dir / "damaged.zip"
        with zipfile.ZipFile(zip_path, "w", zipfile.ZIP_DEFLATED) as z:
            z.writestr("LRW-1.TXT", indexed_issue() * 20)
        data = bytearray(zip_path.read_bytes())
        for i in range(60, 400):  # inside the member's deflated bytes
            data[i] ^= 0x5A
        damaged = self.write("damaged/issues.zip", bytes(data))
        self.read_from(damaged)
        self.page.keys("F2", "Enter")
        self.browser.wait_for("lirrowen.ended()")
        self.assertRegex(self.browser.eval("lirrowen.status()"), r"^Runtime error 100 at .+\.$")
        self.page.screenshot(self.artefacts / "runtime_error.png")
        # Starting again reads the same archive from its opening screen.
        runs = self.browser.eval("lirrowen.runs()")
        self.browser.eval("document.getElementById('again').click()")
        self.browser.wait_for("lirrowen.runs() > %d" % runs)
        self.page.settle()
        self.assertIn("Press any key when ready", self.row(25))

    def test_not_an_archive_says_why(self):
        self.read_from(self.write("notes/notes.txt", b"just some notes\r\n"))
        self.browser.wait_for("lirrowen.ended()")
        self.assertIn("notes.txt", self.browser.eval("lirrowen.status()"))

    def test_a_folder_of_issue_files(self):
        self.read_from(self.write("folder/lrw-2.txt", PLAIN_ISSUE),
                       self.write("folder/LRW-4.TXT", LONG_ISSUE))
        self.page.keys("F2", "ArrowDown", "Enter")
        self.assertIn("does not contain the", "".join(self.page.text()))

    def test_a_picked_folder_gives_the_files_at_its_top(self):
        self.write("picked/issues/LRW-2.TXT", PLAIN_ISSUE)
        self.write("picked/issues/old/LRW-3.TXT", PLAIN_ISSUE)
        runs = self.browser.eval("lirrowen.runs()")
        self.page.give_files([self.dir / "picked/issues"], "place-folder")
        self.browser.wait_for("lirrowen.runs() > %d" % runs)
        self.page.settle()
        self.page.keys("F2", "ArrowDown", "ArrowDown", "Enter")
        self.assertIn("file name LRW-3.TXT", "".join(self.page.text()))
        self.page.keys("F2", "ArrowUp", "Enter")
        self.assertIn("does not contain the", "".join(self.page.text()))

    def test_a_dropped_archive_is_read(self):
        zip_path = self.dir / "dropped.zip"
        with zipfile.ZipFile(zip_path, "w", zipfile.ZIP_DEFLATED) as z:
            z.writestr("LRW-1.TXT", indexed_issue())
        runs = self.browser.eval("lirrowen.runs()")
        # The page's drop handler, given a file as a drag from the desktop gives it.
        self.browser.eval("""(() => {
            const bytes = Uint8Array.from(atob('%s'), c => c.charCodeAt(0));
            const dt = new DataTransfer();
            dt.items.add(new File([bytes], 'dropped.zip'));
            document.dispatchEvent(new DragEvent('drop', {dataTransfer: dt, bubbles: true,
                                                          cancelable: true}));
        })()""" % base64.b64encode(zip_path.read_bytes()).decode())
        self.browser.wait_for("lirrowen.runs() > %d" % runs)
        self.page.settle()
        self.page.keys("F2", "Enter")
        self.assertIn("Modems compared", "".join(self.page.text()))

    # ---- The end ----

    def test_esc_at_the_issue_menu_ends_and_offers_to_start_again(self):
        self.page.keys("F2", "Escape")
        self.browser.wait_for("lirrowen.ended()")
        self.assertEqual(self.browser.eval("lirrowen.status()"), "The reader has ended.")
        self.page.screenshot(self.artefacts / "ended.png")
        runs = self.browser.eval("lirrowen.runs()")
        self.browser.eval("document.getElementById('again').click()")
        self.browser.wait_for("lirrowen.runs() > %d" % runs)
        self.page.settle()
        self.assertFalse(self.browser.eval("lirrowen.ended()"))
        self.assertIn("Press any key when ready", self.row(25))


class SiteSizeTest(unittest.TestCase):
    def test_a_load_is_at_most_300_kB_gzipped(self):
        site = pathlib.Path(ARGS.site)
        loaded = ["index.html", "page.js", "lirrowen.js", "lirrowen.wasm"]
        sizes = {n: len(gzip.compress((site / n).read_bytes(), 9)) for n in loaded}
        self.assertLessEqual(sum(sizes.values()), 300_000, sizes)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--make-archive", required=True)
    parser.add_argument("--artefacts", default="web-artefacts")
    parser.add_argument("--chromium", default=find_chromium())
    ARGS, rest = parser.parse_known_args()
    if not ARGS.chromium:
        sys.exit("browser_test.py: no chromium found (set CHROMIUM)")
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
