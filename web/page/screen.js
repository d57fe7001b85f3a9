// The PC's text screen on a canvas: 80x25 cells of 9x16 pixels, drawn from
// the 8x16 font as a VGA adapter draws them (the ninth column repeats the
// eighth for the line-drawing characters C0-DF, so that lines join), in
// the sixteen VGA colours, with blinking and the text cursor. The canvas
// is shown at a whole multiple of its size, so pixels stay square and sharp.
const LRW_COLS = 80, LRW_ROWS = 25, LRW_CELL_W = 9, LRW_CELL_H = 16;

// The VGA palette as little-endian RGBA words (0xAABBGGRR).
const LRW_PALETTE = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
].map((rgb) => (0xff000000 | ((rgb & 0xff) << 16) | (rgb & 0xff00) | (rgb >> 16)) >>> 0);

// A VGA at 70 frames a second turns the cursor every 8 frames and blinking
// text every 16.
const LRW_CURSOR_MS = 114, LRW_BLINK_MS = 229;

class LrwScreen {
  constructor(canvas) {
    this.canvas = canvas;
    canvas.width = LRW_COLS * LRW_CELL_W;
    canvas.height = LRW_ROWS * LRW_CELL_H;
    this.ctx = canvas.getContext("2d", { alpha: false });
    this.image = this.ctx.createImageData(canvas.width, canvas.height);
    this.pixels = new Uint32Array(this.image.data.buffer);
    this.font = new Uint8Array(256 * 16);
    for (let i = 0; i < this.font.length; i++)
      this.font[i] = parseInt(LRW_FONT_HEX.substr(i * 2, 2), 16);
    this.cells = new Uint16Array(LRW_COLS * LRW_ROWS);  // as drawn: attr << 8 | ch
    this.shown = new Int32Array(LRW_COLS * LRW_ROWS).fill(-1);
    this.cursor = { x: 1, y: 1, start: -1, end: -1 };
    this.blink = false;
    this.phase = { cursor: true, text: true };
    this.timers = [];
  }

  // Lays a frame from the program: cells as (ch, attr) byte pairs; the
  // pointer's cell, when it shows, as the word it is shown with.
  update(cells, cursor, blink, pointer) {
    for (let i = 0; i < LRW_COLS * LRW_ROWS; i++) this.cells[i] = cells[2 * i + 1] << 8 | cells[2 * i];
    if (pointer) this.cells[(pointer.y - 1) * LRW_COLS + pointer.x - 1] = pointer.cell;
    const old = this.cursor;
    if (old.x !== cursor.x || old.y !== cursor.y || old.start !== cursor.start || old.end !== cursor.end) {
      this.shown[(old.y - 1) * LRW_COLS + old.x - 1] = -1;
      this.shown[(cursor.y - 1) * LRW_COLS + cursor.x - 1] = -1;
    }
    this.cursor = cursor;
    if (this.blink !== blink) this.shown.fill(-1);
    this.blink = blink;
    this.paint();
    this.schedule();
  }

  // Draws the cells that changed since they were last drawn.
  paint() {
    let top = LRW_ROWS, bottom = -1;
    const c = this.cursor;
    const cursorAt = c.start >= 0 && this.phase.cursor ? (c.y - 1) * LRW_COLS + c.x - 1 : -1;
    for (let i = 0; i < LRW_COLS * LRW_ROWS; i++) {
      let key = this.cells[i];
      const blinks = this.blink && key & 0x8000;
      if (blinks && !this.phase.text) key |= 0x10000;
      if (i === cursorAt) key |= 0x20000;
      if (key === this.shown[i]) continue;
      this.shown[i] = key;
      this.drawCell(i, key);
      const row = (i / LRW_COLS) | 0;
      if (row < top) top = row;
      if (row > bottom) bottom = row;
    }
    if (bottom >= 0)
      this.ctx.putImageData(this.image, 0, 0, 0, top * LRW_CELL_H, this.canvas.width,
                            (bottom - top + 1) * LRW_CELL_H);
  }

  drawCell(i, key) {
    const ch = key & 0xff, attr = (key >> 8) & 0xff;
    const hidden = key & 0x10000, withCursor = key & 0x20000;
    const fg = LRW_PALETTE[attr & 15];
    const bg = LRW_PALETTE[this.blink ? (attr >> 4) & 7 : attr >> 4];
    const x0 = (i % LRW_COLS) * LRW_CELL_W, y0 = ((i / LRW_COLS) | 0) * LRW_CELL_H;
    const wide = ch >= 0xc0 && ch <= 0xdf;
    const w = this.canvas.width;
    // The cursor's scan lines count in the 8-line cell the program knows.
    const cs = this.cursor.start * 2 + 1, ce = Math.max(cs, this.cursor.end * 2);
    for (let y = 0; y < LRW_CELL_H; y++) {
      let bits = hidden ? 0 : this.font[ch * 16 + y];
      if (withCursor && y >= cs && y <= ce) bits = 0xff;
      const ninth = wide || (withCursor && y >= cs && y <= ce) ? bits & 1 : 0;
      let p = (y0 + y) * w + x0;
      for (let b = 0x80; b; b >>= 1) this.pixels[p++] = bits & b ? fg : bg;
      this.pixels[p] = ninth ? fg : bg;
    }
  }

  // Blinking costs nothing while nothing blinks: the timers run only while
  // the cursor shows or a cell blinks.
  schedule() {
    const cursor = this.cursor.start >= 0;
    const text = this.blink && this.cells.some((k) => k & 0x8000);
    this.setTimer("cursor", cursor, LRW_CURSOR_MS);
    this.setTimer("text", text, LRW_BLINK_MS);
  }

  setTimer(name, on, ms) {
    if (on && !this.timers[name]) {
      this.timers[name] = setInterval(() => {
        this.phase[name] = !this.phase[name];
        this.paint();
      }, ms);
    } else if (!on && this.timers[name]) {
      clearInterval(this.timers[name]);
      this.timers[name] = 0;
      this.phase[name] = true;
    }
  }

  // The largest whole multiple of the canvas that fits the room, in device
  // pixels, so that every font pixel covers the same number of them.
  fit(width, height) {
    const dpr = window.devicePixelRatio || 1;
    const k = Math.max(1, Math.floor(Math.min((width * dpr) / this.canvas.width,
                                               (height * dpr) / this.canvas.height)));
    this.canvas.style.width = (this.canvas.width * k) / dpr + "px";
    this.canvas.style.height = (this.canvas.height * k) / dpr + "px";
    return k;
  }

  // The cell under a point of the page, 1-based, kept on the screen.
  cellAt(clientX, clientY) {
    const r = this.canvas.getBoundingClientRect();
    const x = Math.floor(((clientX - r.left) / r.width) * LRW_COLS) + 1;
    const y = Math.floor(((clientY - r.top) / r.height) * LRW_ROWS) + 1;
    return { x: Math.min(LRW_COLS, Math.max(1, x)), y: Math.min(LRW_ROWS, Math.max(1, y)) };
  }
}
