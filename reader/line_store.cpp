#include "reader/reader.h"

namespace reader {

// placeholders until the loaders land
void Reader::LOADTITLEARRAY() {}
void Reader::LOADLINES() {}
void Reader::DISPOSELINES() {}

}  // namespace reader
