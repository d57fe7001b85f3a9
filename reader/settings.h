// The four texts whose values are ours to choose, in one place.
#pragma once

namespace reader::settings {

// The home BBS in the not-found and notice windows. The whole centred line
// must fit both window interiors (59 and 73 characters).
inline constexpr const char* kBbsName = "Lirrowen Archive";
inline constexpr const char* kBbsNumber = "+1-555-0142";

// Third lines of the two credit blocks (at most 17 and 18 characters).
inline constexpr const char* kProgrammer = "The Reader Team";
inline constexpr const char* kEditor = "The Editorial Desk";

}  // namespace reader::settings
