// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <vector>

namespace sorvane::shiftjis {

// Bytes needed to decode [p, end) into UTF-8, write slack included: one byte may become
// three, and every pair at most three.
std::size_t decodedSizeBound(const char* p, const char* end);

// Exact number of UTF-8 bytes [p, end) decodes to. decode() may write up to kWriteSlack
// bytes past that (it stores a character's bytes four at a time), so a buffer needs this
// many more.
std::size_t decodedSize(const char* p, const char* end);
inline constexpr std::size_t kWriteSlack = 3;
// The same, appending to `undecodable` the offset (from `p`) of each byte, or lead and
// trail pair, that is no character and decodes to U+FFFD. Where the bytes after `end`
// may be read up to `readable` (a line's in the whole text), they are read a block at a
// time, though never sized.
std::size_t decodedSize(const char* p, const char* end, std::vector<std::size_t>& undecodable,
                        const char* readable = nullptr);

// Decodes [p, end) into `out`, which must hold decodedSizeBound(p, end) bytes, or
// decodedSize(p, end) + kWriteSlack, and returns the end of what was written. `readable`
// as for decodedSize: it changes nothing of what is written.
char* decode(const char* p, const char* end, char* out, const char* readable = nullptr);

}  // namespace sorvane::shiftjis
