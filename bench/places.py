#!/usr/bin/python3
"""Where the issues come from, measured in the real program for ttycompare.py:

  * the start with a ZIP as the place beside the start with the folder it was
    made from (spawn to the last byte of the opening screen), interleaved;
  * the real load: a plain issue of 10000 lines of 253 characters loaded by
    the reader, from the load's open of the file to its close, beside the
    floor of such a load (bench/load_floor: read, memchr, copy into a fresh
    heap, a program of its own), interleaved. Both are timed the same way:
    strace with a seccomp filter stops them at openat and close only, so the
    reads between are not slowed down.

  places.py --reader build-bench/lirrowen [--floor build-bench/bench/load_floor]

prints the rows of its figures; ttycompare.py runs it into its table.
"""

import argparse
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True


def _tc():
    # Imported when measuring only: report.py imports this file for its rows.
    import ttycompare
    return ttycompare

LOAD_LINES, LOAD_LEN = 10000, 253
ZIP_SLACK_MS = 1.0  # a ZIP starts within this of the folder
LOAD_RATIO = 2.0  # the real load at most this many times its floor


def write_load_issue(path):
    """10000 CR LF lines of 253 printable characters, none an index line."""
    rng = random.Random(LOAD_LINES)
    with open(path, "wb") as f:
        for _ in range(LOAD_LINES):
            line = bytearray(rng.randrange(32, 127) for _ in range(LOAD_LEN))
            if line[0] in b"~^<":
                line[0] = ord("x")
            f.write(bytes(line) + b"\r\n")


def write_zip(folder, path):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name in sorted(os.listdir(folder)):
            if name.upper().startswith("LRW-") and name.upper().endswith(".TXT"):
                z.write(os.path.join(folder, name), "lirrowen/" + name)


class _Cfg:
    def __init__(self, settle_ms):
        self.settle = settle_ms
        self.first_timeout = 1.0
        self.step_timeout = 5.0
        self.exit_timeout = 5.0


def start_ms(reader, place, cwd, settle_ms):
    """Spawn to the last byte of the opening screen, with place as PLACE."""
    tc = _tc()
    s = tc.Session([reader, place], cwd, tc.environment())
    m = tc.Meter(s, _Cfg(settle_ms))
    try:
        m.start(lambda s: "Press any key when ready" in s.row(25), "the opening screen")
        return m.result["startup"]["last_ms"]
    except tc.RouteError:
        return None
    finally:
        s.close()


_OPEN_RE = re.compile(r'^\d+\s+([\d.]+) openat\(.*"([^"]*)".*\)\s+=\s+(\d+)')
_CLOSE_RE = re.compile(r"^\d+\s+([\d.]+) close\((\d+)\)")


def open_to_close(trace, name):
    """ms from the last openat of a file called name to its close."""
    spans, opened = [], {}
    with open(trace, errors="replace") as f:
        for line in f:
            m = _OPEN_RE.match(line)
            if m:
                if os.path.basename(m.group(2)) == name:
                    opened[m.group(3)] = float(m.group(1))
                continue
            m = _CLOSE_RE.match(line)
            if m and m.group(2) in opened:
                spans.append((float(m.group(1)) - opened.pop(m.group(2))) * 1000.0)
    return spans[-1] if spans else None


def default_floor(reader):
    return os.path.join(os.path.dirname(os.path.abspath(reader)), "bench", "load_floor")


def _strace(trace):
    return ["strace", "-f", "-qq", "--seccomp-bpf", "-ttt", "-e", "trace=openat,close",
            "-o", trace, "--"]


def reader_load_ms(reader, folder, trace, settle_ms):
    """The reader opens plain issue 1 (notice, then the load) under strace."""
    tc = _tc()
    s = tc.Session(_strace(trace) + [reader], folder, tc.environment())
    m = tc.Meter(s, _Cfg(settle_ms))
    try:
        m.start(lambda s: "Press any key when ready" in s.row(25), "the opening screen")
        m.go("F2", lambda s: "Lirrowen Selection Menu" in s.row(1), "issue menu")
        m.go("Enter", lambda s: "continue loading magazine" in s.text(), "notice")
        m.go("F2", lambda s: "Esc" in s.row(25), "viewer")
        m.go("Esc", lambda s: "Lirrowen Selection Menu" in s.row(1), "issue menu again")
        m.quit("Esc")
    except tc.RouteError:
        return None
    finally:
        s.close()
    return open_to_close(trace, "LRW-1.TXT")


def floor_load_ms(floor, path, trace):
    subprocess.run(_strace(trace) + [floor, path], stdout=subprocess.DEVNULL, check=True)
    return open_to_close(trace, os.path.basename(path))


def _median(xs):
    xs = [x for x in xs if x is not None]
    return statistics.median(xs) if xs else None


def measure(reader, floor, repeat=5, settle_ms=120.0, samples=None, log=lambda m: None):
    """Both figures, every sample kept; needs strace for the load."""
    out = {"zip_start": {}, "load": {}}
    work = tempfile.mkdtemp(prefix="lrw-places-")
    try:
        issues = os.path.join(work, "issues")
        shutil.copytree(samples or os.path.join(HERE, "..", "samples"), issues)
        zip_path = os.path.join(work, "issues.zip")
        write_zip(issues, zip_path)
        runs = {"folder": [], "zip": []}
        for place in (issues, zip_path):  # warm the caches, unreported
            start_ms(reader, place, work, settle_ms)
        for _ in range(repeat):
            runs["folder"].append(start_ms(reader, issues, work, settle_ms))
            runs["zip"].append(start_ms(reader, zip_path, work, settle_ms))
        out["zip_start"] = {"samples": runs, "folder_ms": _median(runs["folder"]),
                            "zip_ms": _median(runs["zip"])}
        log("ZIP start: {}".format(out["zip_start"]))

        if shutil.which("strace") and floor and os.access(floor, os.X_OK):
            load_dir = os.path.join(work, "load")
            os.mkdir(load_dir)
            issue = os.path.join(load_dir, "LRW-1.TXT")
            write_load_issue(issue)
            trace = os.path.join(work, "trace")
            runs = {"reader": [], "floor": []}
            reader_load_ms(reader, load_dir, trace, settle_ms)
            floor_load_ms(floor, issue, trace)
            for _ in range(repeat):
                runs["reader"].append(reader_load_ms(reader, load_dir, trace, settle_ms))
                runs["floor"].append(floor_load_ms(floor, issue, trace))
            out["load"] = {"samples": runs, "reader_ms": _median(runs["reader"]),
                           "floor_ms": _median(runs["floor"])}
            log("real load: {}".format(out["load"]))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return out


def _ms(v):
    return "-" if v is None else "{:.2f} ms".format(v)


def rows(places):
    """Table rows: figure, reader, less / limit, ratio, target, met."""
    out = []
    z = (places or {}).get("zip_start") or {}
    if z.get("zip_ms") is not None and z.get("folder_ms") is not None:
        over = z["zip_ms"] - z["folder_ms"]
        out.append(["start with a ZIP as the place (beside: the folder)", _ms(z["zip_ms"]),
                    _ms(z["folder_ms"]), "{:.2f}x".format(z["zip_ms"] / z["folder_ms"]),
                    "<= folder + {:g} ms".format(ZIP_SLACK_MS),
                    "yes" if over <= ZIP_SLACK_MS else "NO"])
    ld = (places or {}).get("load") or {}
    if ld.get("reader_ms") is not None and ld.get("floor_ms"):
        r = ld["reader_ms"] / ld["floor_ms"]
        out.append(["real load of {} x {}, open to close (floor: read+memchr+copy)".format(
            LOAD_LINES, LOAD_LEN), _ms(ld["reader_ms"]), _ms(ld["floor_ms"]),
            "{:.2f}x".format(r), "<= {:g}x floor".format(LOAD_RATIO),
            "yes" if r <= LOAD_RATIO else "NO"])
    return out


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--reader", default=os.path.join(HERE, "..", "build-bench", "lirrowen"))
    p.add_argument("--floor", help="the load_floor binary (default: beside the reader, bench/)")
    p.add_argument("--repeat", type=int, default=5)
    cfg = p.parse_args(argv)
    if _tc().pyte is None:
        p.error("needs pyte: run with /usr/bin/python3 (Debian's python3-pyte)")
    floor = cfg.floor or default_floor(cfg.reader)
    log = lambda msg: sys.stderr.write("places: " + msg + "\n")  # noqa: E731
    for r in rows(measure(cfg.reader, floor, cfg.repeat, log=log)):
        print("  ".join(r))
    return 0


if __name__ == "__main__":
    sys.exit(main())
