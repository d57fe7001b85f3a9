#!/usr/bin/python3
"""The one table of `make bench`: the reader's figures beside less's, the
ratio (reader / less; 1.0x = as fast as less, lower is better for times,
bytes and memory), the team's target for each and whether it is met.

  report.py --tty tty.json [--gbench gbench.json] [--markdown]

tty.json comes from ttycompare.py --json, gbench.json from the benchmarks
binary (--benchmark_out=... --benchmark_out_format=json).
"""

import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True  # no __pycache__ in the source tree
import find_compare  # noqa: E402
import places  # noqa: E402

# The loaders' sizes, and what "linear" is taken to mean: the cost of a line
# at 10000 lines at most this many times its cost at 1000.
LOAD_SIZES = (1000, 5000, 10000)
LINEAR_SLACK = 1.25


def _num(v, unit):
    if v is None:
        return "-"
    if unit == "B" or unit == "kB" or unit == "":
        return "{:.0f}{}".format(v, " " + unit if unit else "")
    if abs(v) >= 100:
        return "{:.0f} {}".format(v, unit)
    if abs(v) >= 10:
        return "{:.1f} {}".format(v, unit)
    return "{:.2f} {}".format(v, unit)


def _ratio(a, b):
    if a is None or b is None or b == 0:
        return None
    return a / b


def _rs(r):
    return "-" if r is None else "{:.2f}x".format(r)


def _met(ok):
    return "-" if ok is None else ("yes" if ok else "NO")


def _get(d, *path):
    for p in path:
        if not isinstance(d, dict) or d.get(p) is None:
            return None
        d = d[p]
    return d


def _with_max(med, mx, unit):
    if med is None:
        return "-"
    s = _num(med, unit)
    return s if mx is None or mx == med else "{} (max {})".format(s, _num(mx, "").strip())


def gbench_times(doc):
    """run name -> median real time in ns (the aggregate where there is one)."""
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
    out, agg = {}, {}
    for b in (doc or {}).get("benchmarks", []):
        name = b.get("run_name", b["name"])
        t = b["real_time"] * scale[b.get("time_unit", "ns")]
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                agg[name] = t
        else:
            out.setdefault(name, []).append(t)
    res = {k: sorted(v)[len(v) // 2] for k, v in out.items()}
    res.update(agg)
    return res


def table_rows(tty, gb=None):
    rows = []

    def row(fig, reader, less, ratio, target, met):
        rows.append([fig, reader, less, _rs(ratio), target, _met(met)])

    R = _get(tty, "summary", "reader") or {}
    L = _get(tty, "summary", "less") or {}

    # start-up
    rs, ls = _get(R, "startup", "last_ms"), _get(L, "startup", "last_ms")
    r = _ratio(rs, ls)
    row("start to first full frame (opening screen / first page)", _num(rs, "ms"),
        _num(ls, "ms"), r, "<= 1.0x less", None if r is None else r <= 1.0)
    b = _get(R, "startup", "bytes")
    row("  first frame: bytes", _num(b, "B"), _num(_get(L, "startup", "bytes"), "B"),
        _ratio(b, _get(L, "startup", "bytes")), "<= 2000 B", None if b is None else b <= 2000)
    w = _get(R, "startup", "writes")
    row("  first frame: write() calls", _num(w, ""), _num(_get(L, "startup", "writes"), ""),
        None, "1", None if w is None else w <= 1)

    # viewer keys
    less_down = _get(L, "steps", "Down", "last_ms")
    views = (("Down", "Down", "<= 190 B", lambda s, l: s["bytes_max"] <= 190),
             ("Up", "Up", "<= 190 B", lambda s, l: s["bytes_max"] <= 190),
             ("PgDn", "PgDn", "<= 1.0x less",
              lambda s, l: l is not None and s["bytes"] <= l["bytes"]),
             ("PgUp", "PgUp", "-", None),
             ("to end", "Ctrl+PgDn (less: G)", "-", None))
    for label, name, byte_target, byte_ok in views:
        s, l = _get(R, "steps", label), _get(L, "steps", label)
        if s is None:
            continue
        lat_target = "-" if label == "to end" else "<= 1.0x less"
        r = _ratio(s["last_ms"], _get(l, "last_ms"))
        row("viewer {}: latency, first / last byte".format(name),
            "{} / {}".format(_num(s["first_ms"], "ms"), _num(s["last_ms"], "ms")),
            "-" if l is None else "{} / {}".format(_num(l["first_ms"], "ms"),
                                                   _num(l["last_ms"], "ms")),
            r, lat_target, None if lat_target == "-" or r is None else r <= 1.0)
        row("  bytes", _with_max(s["bytes"], s["bytes_max"], "B"),
            "-" if l is None else _with_max(l["bytes"], l["bytes_max"], "B"),
            _ratio(s["bytes"], _get(l, "bytes")), byte_target,
            None if byte_ok is None else byte_ok(s, l))
        row("  write() calls", _with_max(s["writes"], s["writes_max"], ""),
            "-" if l is None else _with_max(l["writes"], l["writes_max"], ""), None, "1",
            None if s["writes"] is None else s["writes_max"] <= 1)

    # menu moves, against less's Down
    for label in ("issue menu Down", "article menu Down"):
        s = _get(R, "steps", label)
        if s is None:
            continue
        r = _ratio(s["last_ms"], less_down)
        row("{}: latency, first / last byte".format(label),
            "{} / {}".format(_num(s["first_ms"], "ms"), _num(s["last_ms"], "ms")),
            "{} (Down)".format(_num(less_down, "ms")), r, "<= 1.0x less Down",
            None if r is None else r <= 1.0)
        for key, limit, what in (("slider_still", 90, "slider still"),
                                 ("slider_moved", 120, "slider moves")):
            group = s.get(key)
            if group:
                row("  bytes, {} ({} moves)".format(what, group["n"]),
                    _with_max(group["bytes"], group["bytes_max"], "B"), "-", None,
                    "<= {} B".format(limit), group["bytes_max"] <= limit)
        row("  write() calls", _with_max(s["writes"], s["writes_max"], ""), "-", None, "1",
            None if s["writes"] is None else s["writes_max"] <= 1)

    # idle
    for label in ("opening screen", "issue menu", "article menu", "viewer"):
        v = _get(R, "idle", label)
        if v is None:
            continue
        lv = _get(L, "idle", label)

        def cell(d):
            # utime+stime counts in whole ticks; the scheduler's run time shows
            # what an idle screen costs below one tick.
            run = d.get("run_us_per_s")
            return "{:.1f}/s, {:.2f} % CPU{}".format(
                d["wakeups_per_s"], d["cpu_pct"], "" if run is None else " ({:.0f} us/s)".format(run))

        row("idle at the {}: wake-ups, CPU".format(label), cell(v),
            cell(lv) if lv else "-", None, "0/s", v["wakeups_per_s"] == 0)

    # memory
    rm, lm = _get(R, "memory", "VmHWM"), _get(L, "memory", "VmHWM")
    r = _ratio(rm, lm)
    row("peak RSS in the viewer, {} lines (VmHWM)".format(
        _get(tty, "settings", "lines") or "?"), _num(rm, "kB"), _num(lm, "kB"), r,
        "<= 1.5x less", None if r is None else r <= 1.5)

    line_rows(tty, row)

    # loaders, against reading the file and finding its line ends
    times = gbench_times(gb)
    limit = {n: times.get("BM_ReadMemchr/lines:{}".format(n)) for n in LOAD_SIZES}
    for proc in ("LOADLINES", "LOADTITLEARRAY"):
        t = {n: times.get("BM_{}/lines:{}".format(proc, n)) for n in LOAD_SIZES}
        big = LOAD_SIZES[-1]
        if t[big] is None:
            continue
        r = _ratio(t[big], limit[big])
        row("{} of {} lines x 253 (limit: read+memchr)".format(proc, big),
            _num(t[big] / 1e6, "ms"), _num(limit[big] / 1e6, "ms") if limit[big] else "-",
            r, "<= 2.0x limit", None if r is None else r <= 2.0)
        per = [t[n] / n if t[n] else None for n in LOAD_SIZES]
        per_limit = [limit[n] / n if limit[n] else None for n in LOAD_SIZES]
        lin = _ratio(per[-1], per[0])
        row("  per line at {} lines".format(" / ".join(str(n) for n in LOAD_SIZES)),
            " / ".join(_num(p, "ns") for p in per),
            " / ".join(_num(p, "ns") for p in per_limit), lin,
            "<= {:.2f}x (linear)".format(LINEAR_SLACK), None if lin is None else lin <= LINEAR_SLACK)
    # where the issues come from: a ZIP's start, the real load (places.py)
    rows.extend(places.rows(tty.get("places")))
        # whatever else the in-process benchmarks measured, for the record
    shown = {"BM_{}/lines:{}".format(p, n) for p in ("LOADLINES", "LOADTITLEARRAY", "ReadMemchr")
             for n in LOAD_SIZES}
    for name in sorted(set(times) - shown):
        row("in-process {}".format(name), _num(times[name] / 1e6, "ms"), "-", None, "-", None)
    rows.extend(find_compare.rows(tty.get("find")))
    return rows


# What a slow line shows: the whole reading session's bytes, the lag after
# a held key at 9600 baud, and the CPU of a key (ttyline.py).
SESSION_LIMIT = 100000
HELD_LIMIT_S = {"PgDn": 3.0, "Down": 1.0}


def line_rows(tty, row):
    line = tty.get("line") or {}
    R, L = _get(line, "summary", "reader") or {}, _get(line, "summary", "less") or {}
    st = line.get("settings") or {}
    rb, lb = R.get("session_bytes"), L.get("session_bytes")
    if rb is not None:
        row("reading session: {}, {} entries, each paged to its end: bytes".format(
            st.get("session_issue"), st.get("entries")),
            _with_max(rb, R.get("session_bytes_max"), "B"), _num(lb, "B"), _ratio(rb, lb),
            "<= {} kB".format(SESSION_LIMIT // 1000),
            (R.get("session_bytes_max") or rb) <= SESSION_LIMIT)
        rate = (st.get("baud") or 9600) / 10.0
        row("  the same at {} baud (bytes / {:g} B/s)".format(st.get("baud") or 9600, rate),
            _num(rb / rate, "s"), _num(lb / rate if lb else None, "s"), _ratio(rb, lb), "-", None)
    for key, (count, span) in sorted((st.get("held") or {}).items()):
        r, l = _get(R, "held", key), _get(L, "held", key)
        if r is None:
            continue
        limit = HELD_LIMIT_S.get(key)
        row("{} held at {} baud ({} keys in {:g} s): lag after the last key".format(
            key, st.get("baud"), count, span),
            _with_max(r["lag_s"], r["lag_s_max"], "s"),
            "-" if l is None else _with_max(l["lag_s"], l["lag_s_max"], "s"),
            _ratio(r["lag_s"], _get(l, "lag_s")), "<= {:g} s".format(limit),
            r["lag_s_max"] <= limit)
        row("  bytes written meanwhile", _num(r["bytes"], "B"),
            "-" if l is None else _num(l["bytes"], "B"), _ratio(r["bytes"], _get(l, "bytes")),
            "-", None)
    for key in ("Down", "Up", "PgDn", "PgUp"):
        r, l = _get(R, "cpu_us", key), _get(L, "cpu_us", key)
        if r is None:
            continue
        ratio = _ratio(r["median"], _get(l, "median"))
        target = "<= 1.0x less" if key == "Down" else "-"
        row("viewer {}: CPU per key (schedstat, {} keys)".format(key, r["n"]),
            "{} (p90 {})".format(_num(r["median"], "us"), _num(r["p90"], "us")),
            "-" if l is None else "{} (p90 {})".format(_num(l["median"], "us"),
                                                       _num(l["p90"], "us")),
            ratio, target, None if target == "-" or ratio is None else ratio <= 1.0)


def render(tty, gb=None, markdown=False):
    head = ["figure (medians)", "reader", "less / limit", "ratio", "target", "met"]
    rows = table_rows(tty, gb)
    notes = []
    for name in ("reader", "less"):
        for e in _get(tty, "summary", name, "errors") or []:
            notes.append("{}: {}".format(name, e))
        for e in _get(tty, "line", "summary", name, "errors") or []:
            notes.append("{} (session, slow line): {}".format(name, e))
    st = tty.get("settings", {})
    host = tty.get("host", {})
    notes.append("{} interleaved runs each; {} of each viewer key, {} issue-menu and {} "
                 "article-menu moves per run; a frame ends after {:g} ms without output; "
                 "idle over {:g} s.".format(st.get("repeat"), st.get("keys"),
                                              st.get("issue_keys"), st.get("article_keys"),
                                              st.get("settle", 0), st.get("idle", 0)))
    notes.append("write() calls from one further run of each under strace{}.".format(
        "" if not st.get("no_strace") else " (skipped: --no-strace)"))
    notes.append("host: {} ({} CPUs), kernel {}, {}, load {}.".format(
        host.get("cpu"), host.get("nproc"), host.get("kernel"), host.get("less"),
        " ".join(host.get("loadavg") or [])))
    if markdown:
        out = ["| " + " | ".join(head) + " |", "|" + "|".join(["---"] + ["---:"] * 5) + "|"]
        out += ["| " + " | ".join(c.replace("|", "\\|") for c in r) + " |" for r in rows]
        out += [""] + ["- " + n for n in notes]
        return "\n".join(out) + "\n"
    widths = [max(len(r[i]) for r in rows + [head]) for i in range(len(head))]
    out = []
    for r in [head, ["-" * w for w in widths]] + rows:
        out.append("  ".join(c.ljust(widths[i]) if i == 0 else c.rjust(widths[i])
                             for i, c in enumerate(r)).rstrip())
    return "\n".join(out) + "\n\n" + "\n".join(notes) + "\n"


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--tty", required=True, help="ttycompare.py --json output")
    p.add_argument("--gbench", help="Google Benchmark JSON output")
    p.add_argument("--markdown", action="store_true")
    a = p.parse_args()
    with open(a.tty) as f:
        tty = json.load(f)
    gb = None
    if a.gbench:
        with open(a.gbench) as f:
            gb = json.load(f)
    sys.stdout.write(render(tty, gb, a.markdown))


if __name__ == "__main__":
    main()
