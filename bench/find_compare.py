#!/usr/bin/python3
"""--find across 23 issues of 10000 lines beside LC_ALL=C grep -i -c over
the same files in one run: wall time of each from spawn to exit, medians of
interleaved runs. The goal is at most 2x grep.

  find_compare.py [--reader build-bench/lirrowen] [--repeat 15]

Both write to a file in /dev/shm: GNU grep notices an output of /dev/null
and stops at its first match, which would time nothing. The words are one
found on about one line in nine and one found nowhere (the whole text
scanned). ttycompare.py runs measure() for `make bench`; rows() gives the
lines of the table.
"""

import argparse
import glob
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # no __pycache__ in the source tree
import make_issue  # noqa: E402

ISSUES = 23
LINES = 10000
WORDS = ("sysop", "wombat")  # frequent in the generated prose, and absent
GOAL = 2.0


def make_issues(folder, lines=LINES):
    """23 issues, the odd ones with an index, each with its own text."""
    for n in range(1, ISSUES + 1):
        if n % 2:
            text = make_issue.indexed_lines(lines, 40, seed=1000 + n)
        else:
            text = make_issue.plain_lines(lines, seed=1000 + n)
        make_issue.write_issue(os.path.join(folder, "LRW-%d.TXT" % n), text)


def _timed(argv, out_path, env):
    with open(out_path, "wb") as out:
        t0 = time.perf_counter()
        r = subprocess.run(argv, stdout=out, stderr=subprocess.DEVNULL, env=env)
        return (time.perf_counter() - t0) * 1000.0, r.returncode


def _count_reader(out_path):
    with open(out_path, "rb") as f:
        return sum(1 for _ in f)


def _count_grep(out_path):
    with open(out_path, "rb") as f:
        return sum(int(line.rsplit(b":", 1)[1]) for line in f if b":" in line)


def measure(reader, repeat=15, lines=LINES, log=None):
    """Medians of reader and grep per word, and whether both found the same lines."""
    if not shutil.which("grep"):
        return {"error": "grep is not installed"}
    folder = tempfile.mkdtemp(prefix="lrw-findcompare-")
    out_dir = "/dev/shm" if os.path.isdir("/dev/shm") else folder
    out_path = os.path.join(out_dir, "lrw-findcompare-%d.out" % os.getpid())
    env = dict(os.environ, LC_ALL="C")
    try:
        make_issues(folder, lines)
        files = sorted(glob.glob(os.path.join(folder, "LRW-*.TXT")),
                       key=lambda p: int(os.path.basename(p)[4:-4]))
        doc = {"issues": ISSUES, "lines": lines, "repeat": repeat,
               "bytes": sum(os.path.getsize(p) for p in files), "words": {}}
        for word in WORDS:
            reader_argv = [reader, "--find", word, folder]
            grep_argv = ["grep", "-i", "-c", word] + files
            # One unreported run of each warms the cache; it also gives the counts.
            _timed(reader_argv, out_path, env)
            found = _count_reader(out_path)
            _timed(grep_argv, out_path, env)
            counted = _count_grep(out_path)
            rt, gt = [], []
            for _ in range(repeat):
                rt.append(_timed(reader_argv, out_path, env)[0])
                gt.append(_timed(grep_argv, out_path, env)[0])
            doc["words"][word] = {"reader_ms": statistics.median(rt),
                                  "grep_ms": statistics.median(gt),
                                  "reader_lines": found, "grep_lines": counted}
            if log:
                log("find: {} {:.1f} ms, grep {:.1f} ms".format(
                    word, doc["words"][word]["reader_ms"], doc["words"][word]["grep_ms"]))
        return doc
    finally:
        shutil.rmtree(folder, ignore_errors=True)
        if os.path.exists(out_path):
            os.remove(out_path)


def rows(doc):
    """Table rows: figure, reader, grep, ratio, target, met."""
    out = []
    if not doc:
        return out
    if doc.get("error"):
        return [["--find across {} issues".format(ISSUES), "-", doc["error"], "-", "-", "-"]]
    for word, w in doc["words"].items():
        ratio = w["reader_ms"] / w["grep_ms"] if w["grep_ms"] else None
        same = w["reader_lines"] == w["grep_lines"]
        out.append([
            "--find {!r} across {} issues x {} lines ({} lines found{})".format(
                word, doc["issues"], doc["lines"], w["reader_lines"],
                "" if same else ", grep {}".format(w["grep_lines"])),
            "{:.1f} ms".format(w["reader_ms"]), "{:.1f} ms (grep -i -c)".format(w["grep_ms"]),
            "-" if ratio is None else "{:.2f}x".format(ratio), "<= {:.1f}x grep".format(GOAL),
            "-" if ratio is None else ("yes" if ratio <= GOAL and same else "NO")])
    return out


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--reader", default=os.path.join(HERE, "..", "build-bench", "lirrowen"))
    p.add_argument("--repeat", type=int, default=15)
    p.add_argument("--lines", type=int, default=LINES)
    p.add_argument("--json", help="write the figures here")
    a = p.parse_args()
    doc = measure(a.reader, a.repeat, a.lines, log=lambda m: sys.stderr.write(m + "\n"))
    if a.json:
        with open(a.json, "w") as f:
            json.dump(doc, f, indent=1)
    for r in rows(doc):
        print("  ".join(r))
    return 0 if all(r[-1] != "NO" for r in rows(doc)) else 1


if __name__ == "__main__":
    sys.exit(main())
