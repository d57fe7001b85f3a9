// Directory look-ups for the magazine files.
#pragma once

#include <optional>
#include <string>

namespace ui {

// True when the current directory (or the name's directory) holds an entry
// of that name, of any kind. Archives unpacked on Linux often have lower-case
// names, so an entry that matches regardless of letter case counts too.
// Wildcards * and ? match any entry.
bool EXIST(const std::string& name);

// The entry that EXIST found: the exact name when it exists, else the first
// (in byte order) that matches regardless of case. Open this one.
std::optional<std::string> resolve_entry(const std::string& name);

}  // namespace ui
