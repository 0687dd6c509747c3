#pragma once

#include <cstddef>

namespace sorvane::shiftjis {

// Bytes needed to decode [p, end) into UTF-8, write slack included: one byte may become
// three, and every pair at most three.
std::size_t decodedSizeBound(const char* p, const char* end);

// Decodes [p, end) into `out`, which must hold decodedSizeBound(p, end) bytes, and
// returns the end of what was written.
char* decode(const char* p, const char* end, char* out);

}  // namespace sorvane::shiftjis
