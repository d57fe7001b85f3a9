#!/usr/bin/env python3
"""Figures of the reader's web page in headless Chromium (not tests):

- page load to the first full frame, median of 10 cold loads (the browser's
  cache off, every file fetched again), from the start of the navigation to
  the first paint after the program first drew its screen;
- a key to its frame drawn, from the key event's time stamp to the end of
  the draw it caused: a move in the issue menu, a page in the viewer;
- bytes transferred for a load, gzipped as a web server sends them.

Goals: first frame at most 100 ms, a key at most 16 ms, at most 300 kB.

    web_bench.py --site build-web/site [--loads 10] [--json FILE]
"""
import argparse
import gzip
import io
import json
import pathlib
import statistics
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "web" / "tests"))
from browser import Browser, ReaderPage, Server, _Handler, find_chromium  # noqa: E402


class GzipHandler(_Handler):
    """Sends every file gzipped, as a web server configured for it would."""
    cache = {}

    def send_head(self):
        path = pathlib.Path(self.translate_path(self.path))
        if "gzip" not in self.headers.get("Accept-Encoding", "") or not path.is_file():
            return super().send_head()
        body = self.cache.get(path)
        if body is None:
            body = self.cache[path] = gzip.compress(path.read_bytes(), 9)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(str(path)))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return io.BytesIO(body)


def load(b, page):
    """One cold load: its time to the first painted frame and bytes moved."""
    b.events.clear()
    b.send("Page.navigate", url=page.url)
    timings = b.wait_for("window.lirrowen && lirrowen.timings().firstPaint && lirrowen.timings()")
    page.settle()
    moved = {}
    for ev in b.events:
        if ev.get("method") == "Network.loadingFinished":
            moved[ev["params"]["requestId"]] = ev["params"]["encodedDataLength"]
    return timings["firstPaint"], sum(moved.values())


def idle_cpu(b, seconds=2.0):
    """The page's script time (its own and the program's) per second while
    the program waits for a key."""
    b.send("Performance.enable")

    def busy():
        metrics = b.send("Performance.getMetrics")["metrics"]
        return {m["name"]: m["value"] for m in metrics}["ScriptDuration"]
    start, t0 = busy(), time.monotonic()
    time.sleep(seconds)
    return (busy() - start) / (time.monotonic() - t0) * 1000


def key_times(b, page, key, count):
    b.eval("lirrowen.timings().keys.length = 0")
    for _ in range(count):
        page.key(key)
    return b.eval("lirrowen.timings().keys")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--site", default=str(ROOT / "build-web" / "site"))
    ap.add_argument("--loads", type=int, default=10)
    ap.add_argument("--keys", type=int, default=40)
    ap.add_argument("--json")
    ap.add_argument("--chromium", default=find_chromium())
    args = ap.parse_args()

    server = Server(args.site, GzipHandler)
    b = Browser(args.chromium)
    try:
        b.send("Network.enable")
        b.send("Network.setCacheDisabled", cacheDisabled=True)
        page = ReaderPage(b, server.url)
        load(b, page)  # the browser's own start-up is not the page's
        loads = [load(b, page) for _ in range(args.loads)]
        first = [t for t, _ in loads]
        size = statistics.median(n for _, n in loads)
        page.key("F2")
        idle = idle_cpu(b)
        menu = key_times(b, page, "ArrowDown", args.keys)
        page.keys("Home", "ArrowDown", "Enter", "F2")  # issue 2 of the samples, plain
        if "to exit" not in b.eval("lirrowen.screen().text[24]"):
            sys.exit("web_bench.py: the viewer did not open")
        viewer = key_times(b, page, "PageDown", args.keys // 2)
    finally:
        b.close()
        server.close()

    result = {
        "first_frame_ms": {"median": statistics.median(first), "min": min(first),
                           "max": max(first)},
        "menu_key_ms": {"median": statistics.median(menu), "max": max(menu)},
        "viewer_key_ms": {"median": statistics.median(viewer), "max": max(viewer)},
        "bytes_gzipped": size,
        "idle_ms_per_s": idle,
        "files": {p.name: len(gzip.compress(p.read_bytes(), 9))
                  for p in sorted(pathlib.Path(args.site).iterdir()) if p.is_file()},
    }
    f = result["first_frame_ms"]
    print("| figure | goal | measured |")
    print("| --- | --- | --- |")
    print("| page load to first full frame (median of %d cold loads) | 100 ms | %.0f ms (%.0f-%.0f) |"
          % (len(first), f["median"], f["min"], f["max"]))
    print("| key to frame drawn, issue menu Down (median, max of %d) | 16 ms | %.1f ms, %.1f ms |"
          % (len(menu), result["menu_key_ms"]["median"], result["menu_key_ms"]["max"]))
    print("| key to frame drawn, viewer PgDn (median, max of %d) | 16 ms | %.1f ms, %.1f ms |"
          % (len(viewer), result["viewer_key_ms"]["median"], result["viewer_key_ms"]["max"]))
    print("| bytes transferred for a load, gzipped | 300 kB | %.0f kB |" % (size / 1000))
    print("| script time while the issue menu waits for a key | - | %.2f ms a second |" % idle)
    print("files, gzipped: " + ", ".join("%s %.1f kB" % (n, s / 1000)
                                         for n, s in result["files"].items()))
    if args.json:
        pathlib.Path(args.json).write_text(json.dumps(result, indent=2))


if __name__ == "__main__":
    main()
