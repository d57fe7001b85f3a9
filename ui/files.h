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

// The same look-up in folder dir ("" for the current one), whose own name is
// taken as it is: it may hold * or ? and its letter case must be right.
// Returns dir + "/" + the entry (the entry alone for the current folder).
std::optional<std::string> resolve_entry_in(const std::string& dir, const std::string& name);

// True when name is what pattern asks for, letter case aside; * and ? in
// the pattern are wildcards.
bool name_matches(const std::string& pattern, const std::string& name);

}  // namespace ui
