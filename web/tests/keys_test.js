// The page's key table: what a keydown gives the program.
const test = require("node:test");
const assert = require("node:assert");
const { lrwKeyEntry, LRW_KEY } = require("../page/keys.js");

const down = (key, mods = {}) => lrwKeyEntry({ key, ctrlKey: false, shiftKey: false, altKey: false, ...mods });
const word = (w) => [LRW_KEY.word, w];

test("keys without a character give their PC key words", () => {
  const table = [
    ["ArrowUp", {}, 0x4800], ["PageDown", {}, 0x5100], ["Home", {}, 0x4700], ["End", {}, 0x4f00],
    ["Escape", {}, 0x011b], ["Enter", {}, 0x1c0d], ["Tab", { shiftKey: true }, 0x0f00],
    ["PageUp", { ctrlKey: true }, 0x8400], ["PageDown", { ctrlKey: true }, 0x7600],
    ["F1", {}, 0x3b00], ["F10", {}, 0x4400], ["F11", {}, 0x8500], ["F12", {}, 0x8600],
    ["F2", { shiftKey: true }, 0x5500], ["F1", { altKey: true }, 0x6800],
    ["F12", { ctrlKey: true }, 0x8a00], ["ArrowLeft", { ctrlKey: true }, 0x7300],
  ];
  for (const [key, mods, w] of table) assert.deepStrictEqual(down(key, mods), word(w), key);
});

test("Ctrl+Home and Ctrl+End stand in for the tab keys the browser keeps", () => {
  assert.deepStrictEqual(down("Home", { ctrlKey: true }), word(0x8400));
  assert.deepStrictEqual(down("End", { ctrlKey: true }), word(0x7600));
});

test("characters go as themselves, Ctrl and Alt with their letter", () => {
  assert.deepStrictEqual(down("a"), [LRW_KEY.char, 0x61]);
  assert.deepStrictEqual(down("é"), [LRW_KEY.char, 0xe9]);
  assert.deepStrictEqual(down("c", { ctrlKey: true }), [LRW_KEY.ctrl, 0x43]);
  assert.deepStrictEqual(down("X", { ctrlKey: true, shiftKey: true }), [LRW_KEY.ctrl, 0x58]);
  assert.deepStrictEqual(down("x", { altKey: true }), [LRW_KEY.alt, 0x78]);
  assert.deepStrictEqual(down("\\", { ctrlKey: true }), word(0x2b1c));
});

test("AltGr characters are characters; modifiers alone are no key", () => {
  assert.deepStrictEqual(down("@", { ctrlKey: true, altKey: true }), [LRW_KEY.char, 0x40]);
  for (const key of ["Shift", "Control", "Alt", "Dead", "CapsLock"]) assert.strictEqual(down(key), null, key);
});
