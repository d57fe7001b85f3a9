#include "reader/reader.h"

namespace reader {

void Reader::DISPLAYPICK() {}  // placeholder until the viewer lands

}  // namespace reader
