#include "reader/reader.h"

namespace reader {

void Reader::OPENINGSCREEN() {}  // placeholder until the opening screen lands

}  // namespace reader
