// The page around the program: the screen, the keys and the mouse on it,
// the files the user picks or drops (written into the program's own file
// system, so the reader's issue sources read them as in a terminal), the
// end of a run, and the interface tests read the page through.
(() => {
  const canvas = document.getElementById("screen");
  const screen = new LrwScreen(canvas);
  const status = document.getElementById("status");
  const statusText = document.getElementById("status-text");
  const queue = [];           // [kind, a, b, c] entries, as BrowserConsole takes them
  let wake = null;            // resolves the program's wait
  let waitingForever = false; // the program waits for input with no limit
  let glyphs = null;          // CP437 byte to Unicode code point, from the program
  let modelCells = null;      // the cells as the program drew them, pointer aside
  let pointerAt = null;       // the pointer's cell while it shows
  let pendingPlace = null;    // files given while a run goes on: read them next
  // Where to read: the folder the reader starts in, and the place given it
  // there (empty: the folder itself, as a reader started without one).
  const SAMPLES = { dir: "/samples", place: "" };
  let lastPlace = SAMPLES;
  let startAgain = null;      // resolves the wait after a run ended
  let picks = 0;
  let frames = 0;
  let runs = 1;               // runs started, the first included
  // For the benchmarks: when the first frame was drawn and painted, and
  // how long each key took to its frame (from the key's own time stamp).
  const timings = { firstFrame: 0, firstPaint: 0, keys: [] };
  let keyAt = null;
  const KIND_MOUSE = 5, KIND_WHEEL = 6;

  function push(entry) {
    queue.push(entry);
    if (wake) wake();
  }

  const page = {
    firstPlace: SAMPLES,
    glyphs(heap, at) {
      glyphs = Array.from(heap.subarray(at, at + 256));
    },
    draw(cells, cx, cy, cstart, cend, blink, px, py, pcell) {
      const inside = cx >= 1 && cx <= LRW_COLS && cy >= 1 && cy <= LRW_ROWS;
      const cursor = { x: inside ? cx : 1, y: inside ? cy : 1, start: inside ? cstart : -1, end: cend };
      modelCells = cells.slice();
      screen.update(cells, cursor, !!blink, px ? { x: px, y: py, cell: pcell } : null);
      pointerAt = px ? { x: px, y: py } : null;
      const now = performance.now();
      if (keyAt !== null) timings.keys.push(now - keyAt);
      keyAt = null;
      if (!frames++) {
        timings.firstFrame = now;
        requestAnimationFrame(() => (timings.firstPaint = performance.now()));
      }
    },
    take(heap, at, max) {
      if (pendingPlace !== null) return -1;
      const n = Math.min(max, queue.length);
      for (let i = 0; i < n; i++) heap.set(queue.shift(), at + 4 * i);
      return n;
    },
    wait(ms) {
      return new Promise((resolve) => {
        let timer = 0;
        wake = () => {
          wake = null;
          waitingForever = false;
          clearTimeout(timer);
          resolve();
        };
        if (queue.length || pendingPlace !== null) return wake();
        waitingForever = ms < 0;
        if (ms >= 0) timer = setTimeout(wake, ms);
      });
    },
    ended(line) {
      if (pendingPlace !== null) {
        const place = pendingPlace;
        pendingPlace = null;
        runs++;
        return Promise.resolve(place);
      }
      statusText.textContent = line || "The reader has ended.";
      status.hidden = false;
      document.getElementById("again").focus();
      return new Promise((resolve) => {
        startAgain = (place) => {
          startAgain = null;
          status.hidden = true;
          queue.length = 0;
          canvas.focus();
          runs++;
          resolve(place);
        };
      });
    },
  };
  // Reading starts over on these: at once after a run has ended, else at
  // the program's next look for input.
  function readFrom(place) {
    lastPlace = place;
    if (startAgain) return startAgain(place);
    pendingPlace = place;
    if (wake) wake();
  }

  // ---- Keys and mouse ----

  // The screen takes the keys when it has the focus, or nothing has; the
  // page's buttons keep theirs.
  document.addEventListener("keydown", (e) => {
    if (e.target !== canvas && e.target !== document.body) return;
    const entry = lrwKeyEntry(e);
    if (!entry) return;
    e.preventDefault();
    keyAt = e.timeStamp;
    push([entry[0], entry[1], 0, 0]);
  });

  let buttons = 0, lastCell = null;
  function mouse(e, newButtons) {
    const cell = screen.cellAt(e.clientX, e.clientY);
    if (newButtons === buttons && lastCell && cell.x === lastCell.x && cell.y === lastCell.y) return;
    buttons = newButtons;
    lastCell = cell;
    push([KIND_MOUSE, buttons, cell.x, cell.y]);
  }
  // The PC's button bits are the browser's: left 1, right 2, middle 4.
  canvas.addEventListener("pointerdown", (e) => {
    canvas.focus();
    canvas.setPointerCapture(e.pointerId);
    e.preventDefault();
    mouse(e, e.buttons & 7);
  });
  canvas.addEventListener("pointermove", (e) => mouse(e, e.buttons & 7));
  canvas.addEventListener("pointerup", (e) => mouse(e, e.buttons & 7));
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  // A notch is a wheel's click; a touchpad's small steps add up to one.
  let wheelSum = 0;
  canvas.addEventListener("wheel", (e) => {
    e.preventDefault();
    wheelSum += e.deltaMode === 0 ? e.deltaY : e.deltaY * 33;
    const cell = screen.cellAt(e.clientX, e.clientY);
    while (Math.abs(wheelSum) >= 50) {
      const notch = wheelSum < 0 ? -1 : 1;
      wheelSum -= notch * 100;
      if (Math.sign(wheelSum) === notch) wheelSum = 0;
      push([KIND_WHEEL, notch, cell.x, cell.y]);
    }
  }, { passive: false });

  // ---- Files ----

  // A name as a name in the page's own file system: one part of a path.
  const safeName = (name) => (name === "." || name === ".." ? "_" : name.replace(/[\n/]/g, "_")) || "_";

  // Into a folder of their own, so that no file of an earlier pick mixes
  // in; a picked folder keeps its name, which the reader's messages use.
  async function take(files, folder) {
    if (!files.length) return;
    const mod = await modReady;
    const dir = "/picked/" + ++picks;
    const into = folder ? dir + "/" + folder : dir;
    mod.FS.mkdirTree(into);
    for (const f of files) mod.FS.writeFile(into + "/" + safeName(f.name), new Uint8Array(await f.arrayBuffer()));
    // One file that is not an issue is an archive (or says why not); issue
    // files are read where they are, as the reader reads its own folder.
    const issue = /^lrw-\d+\.txt$/i;
    const one = files.length === 1 && !issue.test(files[0].name) ? safeName(files[0].name) : "";
    readFrom({ dir, place: folder || one });
    canvas.focus();
  }

  // Of a folder, the files at its top, as the reader reads a folder.
  const topFiles = (files) => [...files].filter((f) => f.webkitRelativePath.split("/").length <= 2);
  const folderName = (files) => (files.length ? files[0].webkitRelativePath.split("/")[0] : "");
  document.getElementById("place").addEventListener("change", (e) => take([...e.target.files]));
  document.getElementById("place-folder").addEventListener("change", (e) =>
    take(topFiles(e.target.files), safeName(folderName(e.target.files))));

  async function entryFiles(entry) {
    if (entry.isFile) return [await new Promise((ok, fail) => entry.file(ok, fail))];
    const entries = await new Promise((ok, fail) => entry.createReader().readEntries(ok, fail));
    const files = entries.filter((x) => x.isFile).map((x) => new Promise((ok, fail) => x.file(ok, fail)));
    return Promise.all(files);
  }
  document.addEventListener("dragover", (e) => e.preventDefault());
  document.addEventListener("drop", async (e) => {
    e.preventDefault();
    const items = [...e.dataTransfer.items].map((i) => i.webkitGetAsEntry && i.webkitGetAsEntry());
    if (items.length === 1 && items[0] && items[0].isDirectory)
      return take(await entryFiles(items[0]), safeName(items[0].name));
    take([...e.dataTransfer.files]);
  });

  document.getElementById("again").addEventListener("click", () => readFrom(lastPlace));
  document.getElementById("samples").addEventListener("click", () => readFrom(SAMPLES));

  // In full screen the browser may hand the page the keys it keeps in a tab
  // (Ctrl+W, Ctrl+PgUp...); a held Esc leaves full screen then.
  document.getElementById("full").addEventListener("click", async () => {
    await document.getElementById("frame").requestFullscreen();
    if (navigator.keyboard && navigator.keyboard.lock) await navigator.keyboard.lock();
    canvas.focus();
  });

  // ---- Size ----

  function fit() {
    if (document.fullscreenElement) return screen.fit(window.innerWidth, window.innerHeight);
    const controls = document.getElementById("controls").offsetHeight;
    screen.fit(window.innerWidth - 16, window.innerHeight - controls - 16);
  }
  window.addEventListener("resize", fit);
  fit();

  // ---- For tests and benchmarks ----

  window.lirrowen = {
    // The 25 rows as their glyphs show and each cell's colour byte, as the
    // program drew them; the pointer, laid over its cell, beside them.
    screen() {
      const text = [], attrs = [];
      for (let y = 0; y < LRW_ROWS; y++) {
        let row = "";
        const a = [];
        for (let x = 0; x < LRW_COLS; x++) {
          const i = 2 * (y * LRW_COLS + x);
          row += String.fromCodePoint(modelCells && glyphs ? glyphs[modelCells[i]] : 32);
          a.push(modelCells ? modelCells[i + 1] : 0);
        }
        text.push(row);
        attrs.push(a);
      }
      return { text, attrs, pointer: pointerAt, frames };
    },
    ready: () => waitingForever && !queue.length,
    runs: () => runs,
    timings: () => timings,
    ended: () => !status.hidden,
    status: () => (status.hidden ? "" : statusText.textContent),
  };

  const modReady = createLirrowen({
    page,
    print: (s) => console.log(s),
    printErr: (s) => console.error(s),
  });
  canvas.focus();
})();
