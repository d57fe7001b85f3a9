#!/usr/bin/env python3
"""The README's picture of the page: the reader on its sample issues in
headless Chromium, an issue's article menu open, the whole page as a
visitor sees it.

    picture.py --site build-web/site --out docs/web-page.png
"""
import argparse
import base64
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from browser import Browser, ReaderPage, Server, find_chromium  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--site", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--chromium", default=find_chromium())
    args = ap.parse_args()
    server = Server(args.site)
    b = Browser(args.chromium, width=740, height=490)
    try:
        page = ReaderPage(b, server.url)
        page.load()
        page.keys("F2", "Enter", "ArrowDown", "ArrowDown")  # issue 1, its third article
        shot = b.send("Page.captureScreenshot", format="png")
        pathlib.Path(args.out).write_bytes(base64.b64decode(shot["data"]))
    finally:
        b.close()
        server.close()


if __name__ == "__main__":
    main()
