"""Headless Chromium driven over the DevTools protocol, and a quick static
server for the site: what the browser tests and the web benchmark stand on.
Debian's python3-websocket is the only package needed beyond the browser.
"""
import functools
import http.server
import json
import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket


def find_chromium():
    """The browser: $CHROMIUM, else the first of the usual names on PATH."""
    for name in [os.environ.get("CHROMIUM")] + ["chromium", "chromium-browser", "google-chrome"]:
        path = name and shutil.which(name)
        if path:
            return path
    return None


class _Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def setup(self):
        super().setup()
        # Without it each response waits on Nagle and delayed ACK: ~100 ms a load.
        self.connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *args):
        pass


class Server:
    """Serves a folder on a free port of the loopback address."""

    def __init__(self, root, handler_class=_Handler):
        handler = functools.partial(handler_class, directory=str(root))
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_port
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class CdpError(RuntimeError):
    pass


class Browser:
    """One headless Chromium with a fresh profile, and its first page."""

    def __init__(self, chromium=None, width=1000, height=700):
        self.profile = tempfile.mkdtemp(prefix="lirrowen-chromium-")
        args = [chromium or find_chromium(), "--headless=new", "--disable-gpu", "--disable-quic",
                "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--remote-debugging-port=0",
                "--user-data-dir=" + self.profile, "--window-size=%d,%d" % (width, height),
                "about:blank"]
        # The sandbox will not start as root; users are not root.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self.proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.PIPE, text=True)
        port = self._port()
        deadline = time.monotonic() + 20
        while True:
            targets = json.load(urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port))
            pages = [t for t in targets if t.get("type") == "page"]
            if pages or time.monotonic() > deadline:
                break
            time.sleep(0.05)
        self.ws = websocket.create_connection(pages[0]["webSocketDebuggerUrl"], timeout=30,
                                              suppress_origin=True)
        self.next_id = 0
        self.events = []
        # The page's room, whatever the window around it takes.
        self.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=1, mobile=False)

    def _port(self):
        for line in self.proc.stderr:
            if "DevTools listening on ws://" in line:
                # Chromium's further words on stderr are not read; let them go.
                threading.Thread(target=self.proc.stderr.read, daemon=True).start()
                return int(line.split("ws://")[1].split("/")[0].split(":")[1])
        raise CdpError("chromium did not start: exit %s" % self.proc.wait())

    def send(self, method, **params):
        self.next_id += 1
        my_id = self.next_id
        self.ws.send(json.dumps({"id": my_id, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("id") == my_id:
                if "error" in msg:
                    raise CdpError("%s: %s" % (method, msg["error"]))
                return msg.get("result", {})
            self.events.append(msg)

    def eval(self, expression):
        r = self.send("Runtime.evaluate", expression=expression, returnByValue=True,
                      awaitPromise=True)
        if "exceptionDetails" in r:
            raise CdpError("%s: %s" % (expression, r["exceptionDetails"]))
        return r["result"].get("value")

    def wait_for(self, expression, timeout=20.0):
        """Polls a page expression until it is true; returns its value."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.eval(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise TimeoutError("page never had " + expression)
            time.sleep(0.005)

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


# Keys by the names the tests use: (key, code, virtual key code, text).
_KEYS = {
    "Enter": ("Enter", "Enter", 13, "\r"), "Escape": ("Escape", "Escape", 27, ""),
    "ArrowUp": ("ArrowUp", "ArrowUp", 38, ""), "ArrowDown": ("ArrowDown", "ArrowDown", 40, ""),
    "ArrowLeft": ("ArrowLeft", "ArrowLeft", 37, ""),
    "ArrowRight": ("ArrowRight", "ArrowRight", 39, ""),
    "PageUp": ("PageUp", "PageUp", 33, ""), "PageDown": ("PageDown", "PageDown", 34, ""),
    "Home": ("Home", "Home", 36, ""), "End": ("End", "End", 35, ""),
    "F1": ("F1", "F1", 112, ""), "F2": ("F2", "F2", 113, ""),
}
_MODIFIERS = {"Alt": 1, "Ctrl": 2, "Meta": 4, "Shift": 8}


class ReaderPage:
    """The reader's page in a browser: keys, the mouse on cells, files, and
    the screen as the page reports it."""

    def __init__(self, browser, url):
        self.b = browser
        self.url = url
        self.b.send("Page.enable")
        self.b.send("DOM.enable")

    def load(self):
        self.b.send("Page.navigate", url=self.url)
        self.b.wait_for("document.readyState === 'complete' && window.lirrowen")
        self.settle()

    def settle(self, timeout=20.0):
        """Waits until the program waits for input, or the run has ended."""
        self.b.wait_for("lirrowen.ready() || lirrowen.ended()", timeout)

    def screen(self):
        return self.b.eval("lirrowen.screen()")

    def text(self):
        return self.screen()["text"]

    def key(self, name, settle=True):
        """A key press: a name of _KEYS or one character, with modifiers
        before it as in "Ctrl+End"."""
        *mods, base = name.split("+") if name != "+" else ["+"]
        flags = sum(_MODIFIERS[m] for m in mods)
        if base in _KEYS:
            key, code, vk, text = _KEYS[base]
        else:
            key, code, vk, text = base, "Key" + base.upper(), ord(base.upper()), base
        if flags & 2:
            text = ""
        for kind in ("keyDown", "keyUp"):
            self.b.send("Input.dispatchKeyEvent", type=kind, key=key, code=code, modifiers=flags,
                        windowsVirtualKeyCode=vk, text=text if kind == "keyDown" else "")
        if settle:
            self.settle()

    def keys(self, *names):
        for n in names:
            self.key(n)

    def cell_point(self, x, y):
        """The page point at the middle of cell (x, y), 1-based."""
        r = self.b.eval("(() => { const r = document.getElementById('screen')"
                        ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()")
        return r[0] + (x - 0.5) * r[2] / 80, r[1] + (y - 0.5) * r[3] / 25

    def mouse(self, kind, x, y, button="none", buttons=0, settle=True):
        px, py = self.cell_point(x, y)
        self.b.send("Input.dispatchMouseEvent", type=kind, x=px, y=py, button=button,
                    buttons=buttons, clickCount=1 if kind != "mouseMoved" else 0)
        if settle:
            self.settle()

    def click(self, x, y, button="left"):
        bit = {"left": 1, "right": 2, "middle": 4}[button]
        # As a hand clicks: the program does not wait on the press first.
        self.mouse("mousePressed", x, y, button, bit, settle=False)
        self.mouse("mouseReleased", x, y, button, 0)

    def wheel(self, x, y, notches):
        px, py = self.cell_point(x, y)
        self.b.send("Input.dispatchMouseEvent", type="mouseWheel", x=px, y=py, deltaX=0,
                    deltaY=100 * notches)
        self.settle()

    def give_files(self, paths, input_id="place"):
        """Sets the page's file input to these files, as a user's pick does."""
        doc = self.b.send("DOM.getDocument")
        node = self.b.send("DOM.querySelector", nodeId=doc["root"]["nodeId"],
                           selector="#" + input_id)
        self.b.send("DOM.setFileInputFiles", nodeId=node["nodeId"],
                    files=[str(p) for p in paths])

    def screenshot(self, path):
        import base64
        shot = self.b.send("Page.captureScreenshot", format="png")
        with open(path, "wb") as f:
            f.write(base64.b64decode(shot["data"]))
