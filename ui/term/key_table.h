// The escape sequences terminals send for keys, and the key words they stand
// for: the forms of xterm, rxvt, screen, tmux and the Linux console known in
// advance, merged with the key strings of the terminal's own description,
// which win where they differ.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ui::term {

struct KeySequence {
    std::string seq;
    uint16_t word;
};

// Cursor and editing keys in their plain, application, xterm-modifier and
// rxvt forms, function keys, the keypad.
std::span<const KeySequence> known_sequences();

class KeyTable {
  public:
    // The known sequences alone.
    KeyTable();
    // Adds a terminal description's key strings. Only escape sequences are
    // taken: single bytes decode the same on every terminal.
    void merge(std::span<const KeySequence> terminal_keys);

    enum class Match : uint8_t {
        None,    // no entry begins with these bytes
        Prefix,  // some entry begins with them, none is them
        Exact,   // an entry is these bytes, and no longer one begins with them
        ExactAndPrefix,
    };
    Match match(std::string_view bytes) const;
    // The word of an entry that is exactly these bytes (match() said Exact*).
    uint16_t word(std::string_view bytes) const;

    std::span<const KeySequence> entries() const { return *m_entries; }

  private:
    // Sorted by sequence, no duplicates; shared until merged into, so that
    // a table is cheap to copy.
    std::shared_ptr<const std::vector<KeySequence>> m_entries;
};

}  // namespace ui::term
