#!/usr/bin/python3
"""ttycompare - the reader beside GNU less, through the same pseudo-terminal.

  ttycompare.py [--reader build-bench/lirrowen] [--json OUT.json] [--repeat 3]

Both programs run in a fresh 80x25 pty (TERM=xterm-256color, ESCDELAY=25),
with nothing between them and this script: no tmux, no terminal emulator
whose speed would count. The reader reads a generated 10000-line plain issue
(and a 2000-line indexed one for its article menu) from a temporary folder;
less reads the same plain issue after `iconv -f 437 -t UTF-8`. Runs are
interleaved (reader 1, less 1, reader 2, less 2, ...) and medians reported.

Measured, per program:
  * start to first full frame: the reader's opening screen, less's first
    page; first byte, last byte of the frame, bytes;
  * keys: latency from writing the key to the first and to the last byte
    read, and bytes, for Down, Up, PgDn, PgUp and the jump to the end
    (Ctrl+PgDn, less: G) in the viewer, and Down in both of the reader's menus;
  * idle: CPU (utime+stime) and wake-ups (voluntary context switches) per
    second at every screen that waits for a key;
  * peak RSS (VmHWM) in the viewer after the whole text was gone through;
  * write() calls per frame, in one more run of each under strace (its own
    run: tracing slows a program down, so it has no say in the timings).

A frame counts as finished when no byte came for --settle ms; that is also
what ends a key's measurement. Screens are emulated with pyte (Debian's
python3-pyte), only between measurements, to check that each key did what
it should; a key that did not is reported, not hidden.

stdout gets the table (see report.py); --json keeps every sample.
"""

import argparse
import errno
import fcntl
import json
import os
import platform
import re
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # no __pycache__ in the source tree

import find_compare  # noqa: E402
import make_issue  # noqa: E402
import places  # noqa: E402
import report  # noqa: E402
import ttyline  # noqa: E402

try:
    import pyte  # type: ignore
except ImportError:  # only Debian's interpreter has it
    pyte = None

COLS, ROWS = 80, 25
TERM = "xterm-256color"
now = time.perf_counter

# xterm-256color's key sequences (infocmp -1 -x xterm-256color). The arrows
# and Home come in two forms: which one a real terminal sends depends on
# whether the program has switched on application cursor keys (DECCKM).
_CURSOR_KEYS = {"Up": b"A", "Down": b"B", "Home": b"H"}
_OTHER_KEYS = {
    "PgUp": b"\x1b[5~", "PgDn": b"\x1b[6~", "CtrlPgUp": b"\x1b[5;5~", "CtrlPgDn": b"\x1b[6;5~",
    "F2": b"\x1bOQ", "Enter": b"\r", "Esc": b"\x1b",
}
_DECCKM_RE = re.compile(rb"\x1b\[\?([0-9;]*)([hl])")
# Device queries a program waits on for an answer (cursor position, attributes).
_QUERY_RE = re.compile(rb"\x1b\[[>=?]?[0-9;]*[cn]")


def key_bytes(name, app_cursor):
    if name in _CURSOR_KEYS:
        return (b"\x1bO" if app_cursor else b"\x1b[") + _CURSOR_KEYS[name]
    if name in _OTHER_KEYS:
        return _OTHER_KEYS[name]
    if len(name) == 1:
        return name.encode("ascii")
    raise ValueError("no sequence for key " + name)


# --------------------------------------------------------------------------
# /proc


def _read(path):
    try:
        with open(path) as f:
            return f.read()
    except OSError:
        return ""


def _status(path):
    out = {}
    for line in _read(path).splitlines():
        k, _, v = line.partition(":")
        out[k] = v.strip()
    return out


def proc_snapshot(pid):
    """CPU ticks (utime+stime), scheduler run time and context switches of pid."""
    stat = _read("/proc/{}/stat".format(pid))
    fields = stat[stat.rfind(")") + 2:].split()
    ticks = int(fields[11]) + int(fields[12]) if len(fields) > 12 else 0
    sched = _read("/proc/{}/schedstat".format(pid)).split()
    vol = invol = 0
    try:
        tids = os.listdir("/proc/{}/task".format(pid))
    except OSError:
        tids = []
    for tid in tids:
        st = _status("/proc/{}/task/{}/status".format(pid, tid))
        vol += int(st.get("voluntary_ctxt_switches", 0))
        invol += int(st.get("nonvoluntary_ctxt_switches", 0))
    return {"t": now(), "ticks": ticks, "run_ns": int(sched[0]) if sched else None,
            "voluntary": vol, "involuntary": invol}


def memory_kb(pid):
    st = _status("/proc/{}/status".format(pid))
    return {k: int(st[k].split()[0]) for k in ("VmHWM", "VmRSS") if k in st}


# --------------------------------------------------------------------------
# the pty session


if pyte is not None:
    class _Screen(pyte.Screen):
        """A pyte screen that answers device queries, as a terminal would."""

        def __init__(self, session):
            super().__init__(COLS, ROWS)
            self._session = session

        def write_process_input(self, data):
            self._session.send(data.encode("utf-8"))


class Burst:
    """Output that followed one action: times in ms after the action."""

    def __init__(self):
        self.first = self.last = None
        self.bytes = 0
        self.end = None


class Session:
    def __init__(self, argv, cwd, env):
        self.argv, self.cwd, self.env = argv, cwd, env
        self.pid = None
        self.master = None
        self.eof = False
        self.exited = None
        self.app_cursor = False
        self._tail = b""
        self._pending = []
        self.screen = _Screen(self) if pyte is not None else None
        self.stream = pyte.ByteStream(self.screen) if pyte is not None else None
        self.poller = select.poll()

    def spawn(self):
        """Starts the program as a session leader on a new pty; returns t0."""
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
        attrs = termios.tcgetattr(slave)
        attrs[0] |= getattr(termios, "IUTF8", 0o40000)  # Linux value where Python lacks it
        termios.tcsetattr(slave, termios.TCSANOW, attrs)
        os.set_blocking(master, False)
        path = os.ttyname(slave)
        exe = shutil.which(self.argv[0], path=self.env.get("PATH")) or self.argv[0]
        # The child opens the slave by name after setsid, which makes it its
        # controlling terminal (less reads keys from /dev/tty). posix_spawn
        # costs far less than a fork of this interpreter, and that cost would
        # count towards the start-up time.
        actions = [(os.POSIX_SPAWN_OPEN, 0, path, os.O_RDWR, 0),
                   (os.POSIX_SPAWN_DUP2, 0, 1), (os.POSIX_SPAWN_DUP2, 0, 2)]
        old = os.getcwd()
        os.chdir(self.cwd)
        try:
            t0 = now()
            self.pid = os.posix_spawn(exe, self.argv, self.env, file_actions=actions,
                                      setsid=True, setsigdef=[signal.SIGPIPE, signal.SIGINT])
        finally:
            os.chdir(old)
            os.close(slave)
        self.master = master
        self.poller.register(master, select.POLLIN)
        return t0

    def send(self, data):
        os.write(self.master, data)

    def _read_chunk(self):
        try:
            data = os.read(self.master, 65536)
        except BlockingIOError:
            return b""
        except OSError as e:
            if e.errno != errno.EIO:
                raise
            data = b""
        if not data:
            self.eof = True
            return None
        return data

    def _absorb(self, data):
        # Only the cheap work here: the emulator is fed after the
        # measurement, so that it cannot delay reading the next chunk.
        buf = self._tail + data
        for m in _DECCKM_RE.finditer(buf):
            if b"1" in m.group(1).split(b";"):
                self.app_cursor = m.group(2) == b"h"
        self._tail = buf[-16:]
        self._pending.append(data)
        if _QUERY_RE.search(buf):
            self.flush()  # the program waits for the answer

    def flush(self):
        if self._pending and self.stream is not None:
            data = b"".join(self._pending)
            try:
                self.stream.feed(data)
            except Exception as e:  # an emulator fault must not end the run
                sys.stderr.write("ttycompare: pyte: {}\n".format(e))
        self._pending = []

    def collect(self, t0, settle, first_timeout, max_time):
        """Reads output until no byte came for settle s (first_timeout s when
        none came at all), max_time s after t0 at the latest, or the end."""
        b = Burst()
        first = last = None
        hard = t0 + max_time
        while True:
            limit = min(hard, (last + settle) if last is not None else t0 + first_timeout)
            wait = limit - now()
            if wait <= 0:
                b.end = "max-time" if limit == hard and last is not None else (
                    "quiet" if last is not None else "silent")
                break
            if not self.poller.poll(wait * 1000.0):
                continue
            data = self._read_chunk()
            if data is None:
                b.end = "eof"
                break
            if not data:
                continue
            t = now()
            first = t if first is None else first
            last = t
            b.bytes += len(data)
            self._absorb(data)
        if first is not None:
            b.first = (first - t0) * 1000.0
            b.last = (last - t0) * 1000.0
        return b

    def drain(self):
        """Bytes already waiting (late output of the step before)."""
        n = 0
        while not self.eof:
            data = self._read_chunk()
            if not data:
                break
            n += len(data)
            self._absorb(data)
        return n

    def row(self, n):
        """Screen row n (1-based) as text."""
        self.flush()
        return self.screen.display[n - 1] if self.screen is not None else ""

    def text(self):
        self.flush()
        return "\n".join(self.screen.display) if self.screen is not None else ""

    def alive(self):
        if self.exited is None:
            try:
                pid, status = os.waitpid(self.pid, os.WNOHANG)
            except ChildProcessError:
                pid, status = self.pid, 0
            if pid:
                self.exited = os.waitstatus_to_exitcode(status)
        return self.exited is None

    def wait_exit(self, timeout):
        end = now() + timeout
        while self.alive() and now() < end:
            if self.poller.poll(10) and self._read_chunk() is None:
                self.poller.unregister(self.master)
                self.poller = select.poll()
            time.sleep(0.002)
        return not self.alive()

    def close(self):
        if self.pid is not None and self.alive():
            for sig in (signal.SIGTERM, signal.SIGKILL):
                try:
                    os.killpg(self.pid, sig)
                except ProcessLookupError:
                    break
                if self.wait_exit(1.0):
                    break
        if self.master is not None:
            os.close(self.master)
            self.master = None


# --------------------------------------------------------------------------
# measuring one run


class RouteError(Exception):
    pass


class Meter:
    """Drives one session and records what each action cost.

    traced=True is the strace run: timings there are not kept, /proc figures
    would be strace's own, so only the wall-clock windows of the actions are
    recorded, to share out the traced write() calls among them afterwards.
    """

    def __init__(self, session, cfg, traced=False):
        self.s = session
        self.cfg = cfg
        self.traced = traced
        self.settle = cfg.settle / 1000.0
        self.result = {"startup": None, "steps": {}, "idle": {}, "memory": None,
                       "transitions": {}, "errors": [], "windows": []}

    def _window(self, label, w0):
        self.result["windows"].append([label, w0, time.time()])

    def error(self, msg):
        self.result["errors"].append(msg)

    def start(self, ready, what, timeout=15.0):
        w0 = time.time()
        t0 = self.s.spawn()
        burst, ok = self._timed_until(t0, ready, timeout)
        self._window("startup", w0)
        if not ok:
            raise RouteError("start: {} not seen".format(what))
        self.result["startup"] = burst

    def _timed_until(self, t0, ready, timeout):
        """Output until ready(session) holds after a quiet pause; times after t0."""
        first = last = None
        nbytes = 0
        while True:
            left = t0 + timeout - now()
            c0 = now()
            b = self.s.collect(c0, self.settle, max(left, 0.0), max(left, 0.0))
            if b.first is not None:
                off = (c0 - t0) * 1000.0
                first = b.first + off if first is None else first
                last = b.last + off
            nbytes += b.bytes
            if ready(self.s):
                return {"first_ms": first, "last_ms": last, "bytes": nbytes}, True
            if b.end == "eof" or now() - t0 >= timeout:
                return {"first_ms": first, "last_ms": last, "bytes": nbytes}, False

    def go(self, key, ready, what, timeout=15.0):
        """A key that leads to another screen; waits until it is there."""
        self.s.drain()
        w0 = time.time()
        t = now()
        self.s.send(key_bytes(key, self.s.app_cursor))
        burst, ok = self._timed_until(t, ready, timeout)
        self._window("go " + what, w0)
        if not ok:
            raise RouteError("{} after {}: not seen".format(what, key))
        self.result["transitions"][what] = burst

    def move(self, key, what):
        """An unmeasured key that changes the screen only a little (or not at all)."""
        self.s.drain()
        w0 = time.time()
        self.s.send(key_bytes(key, self.s.app_cursor))
        self.s.collect(now(), self.settle, self.cfg.first_timeout, self.cfg.step_timeout)
        self._window("move " + what, w0)

    def key(self, label, key, watch=None):
        """One measured key; watch(session) is read before and after it."""
        late = self.s.drain()
        if late and self.result["steps"]:
            self.error("{} bytes came late, before {}".format(late, label))
        before = watch(self.s) if watch else None
        w0 = time.time()
        t = now()
        self.s.send(key_bytes(key, self.s.app_cursor))
        b = self.s.collect(t, self.settle, self.cfg.first_timeout, self.cfg.step_timeout)
        self._window(label, w0)
        sample = {"first_ms": b.first, "last_ms": b.last, "bytes": b.bytes, "end": b.end}
        if watch:
            sample["moved"] = watch(self.s) != before
        self.result["steps"].setdefault(label, []).append(sample)
        if b.end == "eof":
            raise RouteError("the program ended at " + label)

    def check(self, what, got, want):
        if got != want:
            self.error("{}: expected {}, screen shows {}".format(what, want, got))

    def idle(self, label):
        if self.traced or self.cfg.idle <= 0:
            return
        self.s.drain()
        s0 = proc_snapshot(self.s.pid)
        t = now()
        b = self.s.collect(t, self.cfg.idle, self.cfg.idle, self.cfg.idle)
        s1 = proc_snapshot(self.s.pid)
        wall = s1["t"] - s0["t"]
        tick_ms = 1000.0 / os.sysconf("SC_CLK_TCK")
        cpu = {"wall_s": wall,
               "cpu_pct": 100.0 * (s1["ticks"] - s0["ticks"]) * tick_ms / 1000.0 / wall,
               "wakeups_per_s": (s1["voluntary"] - s0["voluntary"]) / wall,
               "involuntary_per_s": (s1["involuntary"] - s0["involuntary"]) / wall,
               "bytes": b.bytes}
        if s0["run_ns"] is not None and s1["run_ns"] is not None:
            cpu["run_us_per_s"] = (s1["run_ns"] - s0["run_ns"]) / 1000.0 / wall
        self.result["idle"][label] = cpu

    def memory(self):
        if not self.traced:
            self.result["memory"] = memory_kb(self.s.pid)

    def quit(self, key):
        self.s.drain()
        self.s.send(key_bytes(key, self.s.app_cursor))
        if not self.s.wait_exit(self.cfg.exit_timeout):
            self.error("did not end within {} s of {}".format(self.cfg.exit_timeout, key))


def _number_at(text):
    m = re.search(r"\d{5}", text)
    return int(m.group(0)) if m else None


def _sliders(s):
    """Where the pick list's slider (CP437 178) stands."""
    s.flush()
    return [(y, x) for y, line in enumerate(s.screen.display) for x, ch in enumerate(line)
            if ch == "\u2593"] if s.screen is not None else []


def viewer_keys(m, n, top, page, ends, last_top):
    """n of each of Down, Up, PgDn and PgUp, then to the end and back to the
    top, checking after each run where the text stands (top() is its first
    line's number)."""
    for name, step in (("Down", 1), ("Up", -1), ("PgDn", page), ("PgUp", -page)):
        for _ in range(n):
            m.key(name, name)
        m.check("top after {} {}".format(n, name), top(), 1 if step < 0 else 1 + step * n)
    to_end, to_top = ends
    m.key("to end", to_end)
    m.check("top after {}".format(to_end), top(), last_top)
    m.key("to top", to_top)
    m.check("top after {}".format(to_top), top(), 1)


def reader_route(m, cfg):
    n = cfg.keys
    total = cfg.lines
    # The viewer's first text row is screen row 3, after the frame and two blanks.
    top = lambda: _number_at(m.s.row(3)[2:12])  # noqa: E731
    m.start(lambda s: "Press any key when ready" in s.row(25), "the opening screen")
    m.idle("opening screen")
    # F2 passes the opening screen and does nothing in the issue menu.
    m.go("F2", lambda s: "Lirrowen Selection Menu" in s.row(1), "issue menu")
    m.idle("issue menu")
    for _ in range(cfg.issue_keys):
        m.key("issue menu Down", "Down", watch=_sliders)
    m.move("Home", "to issue 1")
    m.go("Enter", lambda s: "continue loading magazine" in s.text(), "notice")
    # The key that closes the notice stays for the viewer, which ignores F2.
    m.go("F2", lambda s: "Esc" in s.row(25) and top() == 1, "viewer")
    m.idle("viewer")
    viewer_keys(m, n, top, page=21, ends=("CtrlPgDn", "CtrlPgUp"), last_top=total - 20)
    m.memory()
    m.go("Esc", lambda s: "Lirrowen Selection Menu" in s.row(1), "issue menu again")
    m.move("Down", "to issue 2")
    m.go("Enter", lambda s: "Select article/review" in s.row(25), "article menu")
    m.idle("article menu")
    for _ in range(cfg.article_keys):
        m.key("article menu Down", "Down", watch=_sliders)
    m.go("Esc", lambda s: "Lirrowen Selection Menu" in s.row(1), "issue menu at the end")
    m.quit("Esc")


def less_route(m, cfg):
    n = cfg.keys
    total = cfg.lines
    page = ROWS - 1  # less pages by a screen less its prompt line
    top = lambda: _number_at(m.s.row(1)[:5])  # noqa: E731
    m.start(lambda s: top() == 1 and _number_at(s.row(ROWS - 1)[:5]) == ROWS - 1,
            "the first page")
    m.idle("viewer")
    viewer_keys(m, n, top, page=page, ends=("G", "g"), last_top=total - page + 1)
    m.memory()
    m.quit("q")


# --------------------------------------------------------------------------
# programs and runs


def environment():
    env = dict(os.environ)
    # Nothing of the caller's terminal or of their less settings may count.
    for k in ("COLUMNS", "LINES", "TMUX", "TMUX_PANE", "STY", "TERMCAP", "TERMINFO",
              "LESS", "LESSOPEN", "LESSCLOSE", "LESSKEY", "LESSKEYIN", "LESSCHARSET",
              "LESSCHARDEF", "LESSUTFCHARDEF", "LESSEDIT", "LESSSECURE", "LC_ALL"):
        env.pop(k, None)
    env.update({"TERM": TERM, "ESCDELAY": "25", "LANG": "C.UTF-8", "LC_CTYPE": "C.UTF-8",
                "LESSHISTFILE": "-"})
    return env


def programs(cfg, utf8):
    reader = os.path.abspath(cfg.reader)
    # -S: the reader cuts lines at its frame, so less shows one line a row too.
    return [("reader", [reader], reader_route),
            ("less", [cfg.less, "-S", os.path.basename(utf8)], less_route)]


def run_once(argv, route, cfg, folder, trace_file=None):
    """One run along route; under strace when trace_file is given."""
    traced = trace_file is not None
    if traced:
        argv = ["strace", "-f", "-qq", "-ttt", "-y", "-s", "0", "-e", "trace=write,writev,pwrite64",
                "-e", "signal=none", "-o", trace_file, "--"] + argv
    s = Session(argv, folder, environment())
    m = Meter(s, cfg, traced)
    try:
        route(m, cfg)
    except RouteError as e:
        m.error(str(e))
        m.result["screen"] = s.text()
    finally:
        s.close()
    m.result["exit"] = s.exited
    return m.result


# strace -y names each descriptor's file: "write(5</dev/pts/3>, ...".
_TRACE_RE = re.compile(r"^\d+\s+(\d+\.\d+)\s+(write|writev|pwrite64)\((\d+)(<[^>]*>)?,")


def count_writes(trace_file, windows):
    """write() calls to the terminal within each window: to any descriptor
    of the pty (a program may open the terminal again for its output), or
    to fds 1 and 2 where strace names no file."""
    stamps = []
    with open(trace_file, errors="replace") as f:
        for line in f:
            m = _TRACE_RE.match(line)
            if not m:
                continue
            path = m.group(4)
            if (path and path.startswith("</dev/pts/")) or (not path and m.group(3) in ("1", "2")):
                stamps.append(float(m.group(1)))
    counts = {}
    for label, w0, w1 in windows:
        n = sum(1 for t in stamps if w0 <= t <= w1)
        counts.setdefault(label, []).append(n)
    return counts


# --------------------------------------------------------------------------
# summaries


def _median(xs):
    xs = [x for x in xs if x is not None]
    return statistics.median(xs) if xs else None


def _p90(xs):
    xs = sorted(x for x in xs if x is not None)
    return xs[min(len(xs) - 1, int(round(0.9 * (len(xs) - 1))))] if xs else None


def summarise(runs, writes):
    out = {"runs": len(runs), "errors": sorted({e for r in runs for e in r["errors"]})}
    starts = [r["startup"] for r in runs if r["startup"]]
    if starts:
        out["startup"] = {k: _median([s[k] for s in starts]) for k in ("first_ms", "last_ms",
                                                                       "bytes")}
        out["startup"]["writes"] = _median(writes.get("startup", []))
    steps = {}
    for r in runs:
        for label, samples in r["steps"].items():
            steps.setdefault(label, []).extend(samples)
    out["steps"] = {}
    for label, ss in steps.items():
        d = {"n": len(ss),
             "first_ms": _median([s["first_ms"] for s in ss]),
             "last_ms": _median([s["last_ms"] for s in ss]),
             "last_ms_p90": _p90([s["last_ms"] for s in ss]),
             "bytes": _median([s["bytes"] for s in ss]),
             "bytes_max": max(s["bytes"] for s in ss),
             "silent": sum(1 for s in ss if s["bytes"] == 0),
             "writes": _median(writes.get(label, [])),
             "writes_max": max(writes.get(label, [0]) or [0])}
        if any("moved" in s for s in ss):
            for moved, key in ((False, "still"), (True, "moved")):
                group = [s for s in ss if s.get("moved") == moved]
                if group:
                    d["slider_" + key] = {"n": len(group),
                                          "bytes": _median([s["bytes"] for s in group]),
                                          "bytes_max": max(s["bytes"] for s in group)}
        out["steps"][label] = d
    idles = {}
    for r in runs:
        for label, v in r["idle"].items():
            idles.setdefault(label, []).append(v)
    out["idle"] = {label: {k: _median([v.get(k) for v in vs]) for k in vs[0]}
                   for label, vs in idles.items()}
    mems = [r["memory"] for r in runs if r.get("memory")]
    if mems:
        out["memory"] = {k: _median([m.get(k) for m in mems]) for k in mems[0]}
    trans = {}
    for r in runs:
        for label, v in r["transitions"].items():
            trans.setdefault(label, []).append(v)
    out["transitions"] = {label: {k: _median([v[k] for v in vs]) for k in vs[0]}
                          for label, vs in trans.items()}
    return out


def host_info():
    cpu = re.search(r"model name\s*:\s*(.*)", _read("/proc/cpuinfo"))
    less = subprocess.run(["less", "--version"], capture_output=True, text=True).stdout
    return {"kernel": platform.release(), "cpu": cpu.group(1) if cpu else None,
            "nproc": os.cpu_count(), "loadavg": _read("/proc/loadavg").split()[:3],
            "python": sys.version.split()[0], "less": less.splitlines()[0] if less else None}


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--reader", default=os.path.join(HERE, "..", "build-bench", "lirrowen"),
                   help="the reader's binary (default build-bench/lirrowen)")
    p.add_argument("--less", default="less")
    p.add_argument("--repeat", type=int, default=3, help="runs of each program (default 3)")
    p.add_argument("--keys", type=int, default=8,
                   help="each of Down, Up, PgDn, PgUp in the viewer, per run (default 8)")
    p.add_argument("--issue-keys", type=int, default=16,
                   help="Down keys in the issue menu per run (default 16)")
    p.add_argument("--article-keys", type=int, default=24,
                   help="Down keys in the article menu per run (default 24)")
    p.add_argument("--idle", type=float, default=2.0, help="seconds per idle figure")
    p.add_argument("--settle", type=float, default=120.0,
                   help="ms without output that end a frame (default 120; the pick "
                        "list paces itself at 100 ms)")
    p.add_argument("--first-timeout", type=float, default=1.0)
    p.add_argument("--step-timeout", type=float, default=5.0)
    p.add_argument("--exit-timeout", type=float, default=5.0)
    p.add_argument("--lines", type=int, default=10000, help="lines of the plain issue")
    p.add_argument("--no-strace", action="store_true", help="skip the write() count")
    p.add_argument("--no-places", action="store_true",
                   help="skip the ZIP start and the real load (places.py)")
    p.add_argument("--no-find", action="store_true",
                   help="skip --find beside grep (find_compare.py)")
    p.add_argument("--place-repeat", type=int, default=5,
                   help="runs of each for the ZIP start and the real load (default 5)")
    p.add_argument("--floor", help="bench/load_floor, the real load's floor (default: beside "
                   "the reader, in bench/)")
    p.add_argument("--json", help="write every sample and the summaries here")
    p.add_argument("--gbench", help="Google Benchmark JSON whose loader figures join the table")
    p.add_argument("--keep", action="store_true", help="keep the temporary folder")
    p.add_argument("--no-line", action="store_true",
                   help="skip the reading session, the slow line and the CPU per key")
    ttyline.add_arguments(p)
    cfg = p.parse_args(argv)
    if pyte is None:
        p.error("needs pyte: run with /usr/bin/python3 (Debian's python3-pyte)")
    if not os.access(cfg.reader, os.X_OK):
        p.error("no reader binary at " + cfg.reader + " (make bench builds it)")
    if not shutil.which(cfg.less):
        p.error("less is not installed")

    folder = tempfile.mkdtemp(prefix="lrw-ttycompare-")
    log = lambda msg: sys.stderr.write("ttycompare: " + msg + "\n")  # noqa: E731
    try:
        _, _, utf8 = make_issue.make_all(folder, cfg.lines)
        progs = programs(cfg, utf8)
        # One unreported start of each, so that neither pays for a cold cache.
        warm = argparse.Namespace(**vars(cfg))
        warm.keys = warm.issue_keys = warm.article_keys = 0
        warm.idle = 0
        for name, argv, route in progs:
            run_once(argv, route, warm, folder)
        runs = {name: [] for name, _, _ in progs}
        for rep in range(cfg.repeat):
            for name, argv, route in progs:
                log("run {}/{}: {}".format(rep + 1, cfg.repeat, name))
                runs[name].append(run_once(argv, route, cfg, folder))
        writes = {name: {} for name, _, _ in progs}
        if not cfg.no_strace and shutil.which("strace"):
            for name, argv, route in progs:
                log("write() count: {} under strace".format(name))
                trace = os.path.join(folder, name + ".strace")
                r = run_once(argv, route, cfg, folder, trace_file=trace)
                if r["errors"]:
                    log("{} under strace: {}".format(name, "; ".join(r["errors"])))
                writes[name] = count_writes(trace, r["windows"]) if os.path.exists(trace) else {}
        # The ZIP start beside the folder's, and the real load beside its floor.
        place_figures = None
        if not cfg.no_places:
            log("places: the start with a ZIP, the real load")
            place_figures = places.measure(os.path.abspath(cfg.reader),
                                           cfg.floor or places.default_floor(cfg.reader),
                                           cfg.place_repeat, cfg.settle, log=log)
        # --find across 23 issues beside grep.
        find = None if cfg.no_find else find_compare.measure(cfg.reader, log=log)
        line = None
        if not cfg.no_line:
            line = ttyline.measure(sys.modules[__name__], cfg, folder, progs, log)
        doc = {"tool": "ttycompare", "host": host_info(),
               "started": time.strftime("%Y-%m-%d %H:%M:%S %z"),
               "settings": {k: v for k, v in vars(cfg).items()
                            if k not in ("json", "keep", "gbench")},
               "summary": {name: summarise(runs[name], writes[name]) for name in runs},
               "runs": runs, "places": place_figures, "find": find, "line": line}
        if cfg.json:
            with open(cfg.json, "w") as f:
                json.dump(doc, f, indent=1, default=lambda o: o.__dict__)
        gb = None
        if cfg.gbench:
            with open(cfg.gbench) as f:
                gb = json.load(f)
        sys.stdout.write(report.render(doc, gb))
        failed = any(doc["summary"][n]["errors"] for n in runs) or any(
            v["errors"] for v in ((line or {}).get("summary") or {}).values())
        return 1 if failed else 0
    finally:
        if cfg.keep:
            log("files kept in " + folder)
        else:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
