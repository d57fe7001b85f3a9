"""What a user on a slow line feels, for ttycompare.py: the bytes of a whole
reading session, the lag after a held key on a 9600-baud line, and the CPU
a key costs. Each figure beside less's, through the same pseudo-terminal.

  * the reading session: an indexed issue (the sample issue 1, 19 entries),
    every article opened from the article menu, paged to its end with PgDn,
    back with Esc, and Down to the next; every byte from the start to the
    exit. less reads the same text paged to its end.
  * the slow line: the pty is drained at 960 bytes a second (9600 baud, 8N1)
    while a key is held (PgDn: 25 keys in 1 s; Down: 50 keys in 2 s); the lag
    is from the last key to the last byte of the answer, once the output has
    stood still. Whatever lets a program skip frames that are no longer
    wanted shows here; a program that draws every frame pays for it. The
    screen after it is checked, so a key lost on the way is reported.
  * CPU per key: the scheduler's run time of the process (/proc/PID/schedstat)
    from just before a key to the end of its answer, in the viewer of the
    10000-line issue, for Down, Up, PgDn and PgUp.
"""

import os
import shutil
import statistics
import time

import make_issue

now = time.perf_counter

SESSION_ISSUE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "samples",
                             "LRW-1.TXT")
BAUD = 9600
HELD = {"PgDn": (25, 1.0), "Down": (50, 2.0)}  # keys, over seconds
CPU_KEYS = ("Down", "Up", "PgDn", "PgUp")


def index_entries(path):
    """The article menu's entries of an indexed issue, its "~" and "^" lines,
    as the viewer shows them (UTF-8, cut at the frame)."""
    with open(path, "rb") as f:
        lines = f.read().split(b"\r\n")[1:]
    return [ln.decode("cp437")[:40].rstrip() for ln in lines if ln[:1] in (b"~", b"^")]


def _count_bytes(session):
    """Counts every byte the program writes from here on, exit included."""
    session.total = 0
    read = session._read_chunk

    def counted():
        data = read()
        if data:
            session.total += len(data)
        return data

    session._read_chunk = counted


def _pages_to_end(m, settle, more):
    """PgDn while more() holds, until a key changes nothing."""
    pages = 0
    while pages < 2000 and more(m.s):
        m.s.drain()
        m.s.send(m.tc.key_bytes("PgDn", m.s.app_cursor))
        b = m.s.collect(now(), settle, 2 * settle, m.cfg.step_timeout)
        if b.end == "eof":
            raise m.tc.RouteError("the program ended while paging")
        if b.bytes == 0:
            break
        pages += 1
    return pages


def reader_session(m, entries):
    viewer = lambda s: "to exit" in s.row(25)  # noqa: E731
    menu = lambda s: "Select article/review" in s.row(25)  # noqa: E731
    m.start(lambda s: "Press any key when ready" in s.row(25), "the opening screen")
    m.go("F2", lambda s: "Lirrowen Selection Menu" in s.row(1), "issue menu")
    m.go("Enter", menu, "article menu")
    pages = 0
    for k in range(len(entries)):
        m.go("Enter", lambda s: viewer(s) and entries[k] in s.row(3),
             "article {}".format(k + 1))
        # An article ends where the next begins: paged until that is in view.
        after = entries[k + 1] if k + 1 < len(entries) else None
        in_view = lambda s: after is not None and any(  # noqa: E731
            after in s.row(y) for y in range(3, 24))
        pages += _pages_to_end(m, m.settle, lambda s: not in_view(s))
        m.go("Esc", menu, "article menu after article {}".format(k + 1))
        if k + 1 < len(entries):
            m.move("Down", "to article {}".format(k + 2))
    m.go("Esc", lambda s: "Lirrowen Selection Menu" in s.row(1), "issue menu at the end")
    m.quit("Esc")
    return pages


def less_session(m, entries):
    del entries
    m.start(lambda s: "Lirrowen #1" in s.row(1), "the first page")
    pages = _pages_to_end(m, m.settle, lambda s: "(END)" not in s.row(25))
    m.quit("q")
    return pages


def run_session(tc, name, argv, folder, cfg, entries):
    s = tc.Session(argv, folder, tc.environment())
    _count_bytes(s)
    m = tc.Meter(s, cfg)
    m.tc = tc
    out = {"errors": []}
    try:
        out["pages"] = (reader_session if name == "reader" else less_session)(m, entries)
    except tc.RouteError as e:
        m.error(str(e))
        out["screen"] = s.text()
    finally:
        s.close()
    out["bytes"] = s.total
    out["errors"] = m.result["errors"]
    return out


# --------------------------------------------------------------------------
# the slow line


def held_key(m, key, count, span, baud, settle):
    """count keys evenly over span s while the pty is read at baud/10 bytes a
    second; returns the lag from the last key to the last byte, in s."""
    s = m.s
    s.drain()
    rate = baud / 10.0
    tick = 0.005
    interval = span / count
    t0 = now()
    sent = 0
    last_key = last_byte = None
    budget, before = 0.0, t0
    nbytes = 0
    while True:
        t = now()
        if sent < count and t >= t0 + sent * interval:
            s.send(m.tc.key_bytes(key, s.app_cursor))
            sent += 1
            last_key = t
        # Late wake-ups are made up for, within 50 ms.
        budget = min(budget + (t - before) * rate, rate * 0.05)
        before = t
        if budget >= 1.0:
            want = int(budget)
            try:
                data = os.read(s.master, want)
            except BlockingIOError:
                data = b""
            except OSError:
                data = None
            if data is None or (data == b"" and not s.alive()):
                raise m.tc.RouteError("the program ended while {} was held".format(key))
            if data:
                budget -= len(data)
                nbytes += len(data)
                last_byte = now()
                s._absorb(data)
            if len(data) < want:
                budget = 0.0  # a line with nothing to send saves no time for later
        if sent == count and now() - max(last_key, last_byte or 0) > settle:
            break
        wake = t0 + sent * interval if sent < count else now() + tick
        time.sleep(max(0.0, min(wake, now() + tick) - now()))
    lag = max(0.0, (last_byte or last_key) - last_key)
    return {"lag_s": lag, "bytes": nbytes, "keys": count, "span_s": span}


def _fast_keys(m, key, n, cpu=None):
    """n keys at full speed, each answered before the next; CPU per key into cpu."""
    for _ in range(n):
        m.s.drain()
        a = m.tc.proc_snapshot(m.s.pid)["run_ns"]
        m.s.send(m.tc.key_bytes(key, m.s.app_cursor))
        b = m.s.collect(now(), m.settle, m.cfg.first_timeout, m.cfg.step_timeout)
        z = m.tc.proc_snapshot(m.s.pid)["run_ns"]
        if b.end == "eof":
            raise m.tc.RouteError("the program ended at " + key)
        if cpu is not None and a is not None and z is not None:
            cpu.append((z - a) / 1000.0)


def line_route(m, name, cfg, total):
    """In the viewer of the plain issue: CPU per key, then each key held on a
    slow line, each from the text's first line."""
    if name == "reader":
        top = lambda: m.tc._number_at(m.s.row(3)[2:12])  # noqa: E731
        m.start(lambda s: "Press any key when ready" in s.row(25), "the opening screen")
        m.go("F2", lambda s: "Lirrowen Selection Menu" in s.row(1), "issue menu")
        m.move("Home", "to issue 1")
        m.go("Enter", lambda s: "continue loading magazine" in s.text(), "notice")
        m.go("F2", lambda s: "to exit" in s.row(25) and top() == 1, "viewer")
        page, to_top, last_top = 21, "CtrlPgUp", total - 20
    else:
        page = m.tc.ROWS - 1
        top = lambda: m.tc._number_at(m.s.row(1)[:5])  # noqa: E731
        m.start(lambda s: top() == 1, "the first page")
        to_top, last_top = "g", total - page + 1
    out = {"cpu_us": {}, "held": {}}
    for key in CPU_KEYS:
        out["cpu_us"][key] = []
        _fast_keys(m, key, cfg.cpu_keys, out["cpu_us"][key])
    for key, (count, span) in HELD.items() if cfg.baud > 0 else ():
        _fast_keys(m, to_top, 1)
        m.check("top before the held " + key, top(), 1)
        h = held_key(m, key, count, span, cfg.baud, max(0.5, 2 * m.settle))
        step = page if key == "PgDn" else 1
        h["top"], h["want_top"] = top(), min(1 + count * step, last_top)
        m.check("top after {} held on a slow line".format(key), h["top"], h["want_top"])
        out["held"][key] = h
    if name == "reader":
        m.go("Esc", lambda s: "Lirrowen Selection Menu" in s.row(1), "issue menu again")
    m.quit("Esc" if name == "reader" else "q")
    return out


def run_line(tc, name, argv, folder, cfg):
    s = tc.Session(argv, folder, tc.environment())
    m = tc.Meter(s, cfg)
    m.tc = tc
    out = {}
    try:
        out = line_route(m, name, cfg, cfg.lines)
    except tc.RouteError as e:
        m.error(str(e))
        out["screen"] = s.text()
    finally:
        s.close()
    out["errors"] = m.result["errors"]
    return out


# --------------------------------------------------------------------------
# all of it


def _median(xs):
    xs = [x for x in xs if x is not None]
    return statistics.median(xs) if xs else None


def summarise(runs):
    """Medians per program over the runs of each kind."""
    out = {}
    for name, r in runs.items():
        d = {"errors": sorted({e for x in r["session"] + r["line"] for e in x["errors"]})}
        d["session_bytes"] = _median([x.get("bytes") for x in r["session"]])
        d["session_bytes_max"] = max((x.get("bytes") or 0 for x in r["session"]), default=None)
        d["session_pages"] = _median([x.get("pages") for x in r["session"]])
        d["held"] = {}
        for key in HELD:
            hs = [x["held"][key] for x in r["line"] if key in x.get("held", {})]
            if hs:
                d["held"][key] = {"lag_s": _median([h["lag_s"] for h in hs]),
                                  "lag_s_max": max(h["lag_s"] for h in hs),
                                  "bytes": _median([h["bytes"] for h in hs])}
        d["cpu_us"] = {}
        for key in CPU_KEYS:
            xs = [c for x in r["line"] for c in x.get("cpu_us", {}).get(key, [])]
            if xs:
                d["cpu_us"][key] = {"median": _median(xs), "n": len(xs),
                                    "p90": sorted(xs)[int(0.9 * (len(xs) - 1))]}
        out[name] = d
    return out


def measure(tc, cfg, folder, progs, log):
    """The session, slow-line and CPU figures of every program; progs as in
    ttycompare (name, argv, route), the plain issue in folder."""
    session_dir = os.path.join(folder, "session")
    os.makedirs(session_dir, exist_ok=True)
    issue = os.path.join(session_dir, "LRW-1.TXT")
    shutil.copyfile(cfg.session_issue, issue)
    text = os.path.join(session_dir, "LRW-1.utf8.txt")
    make_issue.to_utf8(issue, text)
    entries = index_entries(issue)
    runs = {name: {"session": [], "line": []} for name, _, _ in progs}
    for rep in range(cfg.line_repeat):
        for name, argv, _ in progs:
            log("reading session {}/{}: {}".format(rep + 1, cfg.line_repeat, name))
            args = argv if name == "reader" else argv[:-1] + [os.path.basename(text)]
            runs[name]["session"].append(run_session(tc, name, args, session_dir, cfg, entries))
        for name, argv, _ in progs:
            log("slow line and CPU per key {}/{}: {}".format(rep + 1, cfg.line_repeat, name))
            runs[name]["line"].append(run_line(tc, name, argv, folder, cfg))
    return {"settings": {"session_issue": os.path.basename(cfg.session_issue),
                         "entries": len(entries), "baud": cfg.baud, "held": HELD,
                         "repeat": cfg.line_repeat, "cpu_keys": cfg.cpu_keys},
            "summary": summarise(runs), "runs": runs}


def add_arguments(p):
    p.add_argument("--session-issue", default=SESSION_ISSUE,
                   help="the indexed issue of the reading session (default samples/LRW-1.TXT)")
    p.add_argument("--baud", type=int, default=BAUD,
                   help="speed of the slow line (default 9600; 0 leaves the held keys out)")
    p.add_argument("--line-repeat", type=int, default=1,
                   help="runs of the session and of the slow line (default 1)")
    p.add_argument("--cpu-keys", type=int, default=20,
                   help="keys of each kind for the CPU per key, per run (default 20)")
