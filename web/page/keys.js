// Keys of the browser to what the reader reads: a PC key word for the keys
// without a character, the character itself (the program gives it its
// scan code and code page), or Ctrl or Alt with a key. Entries are
// [kind, value]; the kinds match the page's queue in the program.
const LRW_KEY = { word: 1, char: 2, ctrl: 3, alt: 4 };

// Plain, Shift, Ctrl and Alt words of the keys without a character.
const LRW_NAMED_KEYS = {
  ArrowUp: [0x4800, 0x4800, 0x8d00, 0x9800],
  ArrowDown: [0x5000, 0x5000, 0x9100, 0xa000],
  ArrowLeft: [0x4b00, 0x4b00, 0x7300, 0x9b00],
  ArrowRight: [0x4d00, 0x4d00, 0x7400, 0x9d00],
  PageUp: [0x4900, 0x4900, 0x8400, 0x9900],
  PageDown: [0x5100, 0x5100, 0x7600, 0xa100],
  Home: [0x4700, 0x4700, 0x7700, 0x9700],
  End: [0x4f00, 0x4f00, 0x7500, 0x9f00],
  Insert: [0x5200, 0x5200, 0x9200, 0xa200],
  Delete: [0x5300, 0x5300, 0x9300, 0xa300],
  Escape: [0x011b, 0x011b, 0x011b, 0x0100],
  Enter: [0x1c0d, 0x1c0d, 0x1c0a, 0xa600],
  Tab: [0x0f09, 0x0f00, 0x9400, 0xa500],
  Backspace: [0x0e08, 0x0e08, 0x0e7f, 0x0e00],
  Clear: [0x4c00, 0x4c00, 0x8f00, 0x4c00],
};

// A browser keeps some keys in a normal tab and never hands them to a
// page: Ctrl+PgUp and Ctrl+PgDn switch tabs. Ctrl+Home and Ctrl+End, which
// no screen of the reader uses, stand in for them.
const LRW_STAND_INS = { "Ctrl+Home": 0x8400, "Ctrl+End": 0x7600 };

// Ctrl with the keys that give the other control characters.
const LRW_CTRL_PUNCTUATION = {
  "@": 0x0300, "2": 0x0300, "\\": 0x2b1c, "]": 0x1b1d, "[": 0x1a1b,
  "^": 0x071e, "6": 0x071e, "_": 0x0c1f, "-": 0x0c1f,
};

// F1..F10 are scan codes 0x3B..0x44 plain, 0x54.. with Shift, 0x5E.. with
// Ctrl, 0x68.. with Alt; F11 and F12 come after, from 0x85.
function lrwFunctionKey(n, shift, ctrl, alt) {
  const low = alt ? 0x67 : ctrl ? 0x5d : shift ? 0x53 : 0x3a;
  const high = alt ? 0x8b : ctrl ? 0x89 : shift ? 0x87 : 0x85;
  return (n <= 10 ? low + n : high + (n - 11)) << 8;
}

// The entry for a keydown event (key, ctrlKey, shiftKey, altKey), or null
// for a key the reader never gets (a modifier alone, a dead key).
function lrwKeyEntry(e) {
  const ctrl = e.ctrlKey && !e.altKey;
  const alt = e.altKey && !e.ctrlKey;  // both at once is AltGr on some systems
  const mods = (ctrl ? "Ctrl+" : "") + (alt ? "Alt+" : "");
  if (LRW_STAND_INS[mods + e.key] !== undefined) return [LRW_KEY.word, LRW_STAND_INS[mods + e.key]];
  const named = LRW_NAMED_KEYS[e.key];
  if (named) return [LRW_KEY.word, named[alt ? 3 : ctrl ? 2 : e.shiftKey ? 1 : 0]];
  const f = /^F([1-9]|1[0-2])$/.exec(e.key);
  if (f) return [LRW_KEY.word, lrwFunctionKey(Number(f[1]), e.shiftKey, ctrl, alt)];
  if ([...e.key].length !== 1) return null;
  const cp = e.key.codePointAt(0);
  if (ctrl && /^[a-z]$/i.test(e.key)) return [LRW_KEY.ctrl, e.key.toUpperCase().charCodeAt(0)];
  if (ctrl && LRW_CTRL_PUNCTUATION[e.key] !== undefined)
    return [LRW_KEY.word, LRW_CTRL_PUNCTUATION[e.key]];
  if (ctrl) return null;
  if (alt) return cp < 128 ? [LRW_KEY.alt, e.key.toLowerCase().charCodeAt(0)] : null;
  return [LRW_KEY.char, cp];
}

if (typeof module !== "undefined") module.exports = { lrwKeyEntry, LRW_KEY };
