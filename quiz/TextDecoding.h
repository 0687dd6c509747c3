// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "quiz/ByteScan.h"

namespace sorvane {

enum class QuizEncoding { Utf8, ShiftJis };

// UTF-8 if the whole text is valid UTF-8 (RFC 3629: no overlongs, no surrogates),
// otherwise Shift-JIS as Windows writes it (code page 932).
QuizEncoding detectQuizEncoding(std::string_view text);

bool isValidUtf8(std::string_view text);

// The well-formed UTF-8 character at the start of `text` (RFC 3629: no overlongs, no
// surrogates, nothing past U+10FFFF): its code point and byte count. Length 0 when the
// first byte starts no such character (or `text` is empty).
struct Utf8Char {
    char32_t code = 0;
    std::size_t length = 0;
};
Utf8Char firstUtf8Char(std::string_view text);

// Walks `text` as UTF-8. Each byte that starts no well-formed character is stepped over
// alone, after onBad(offset) is asked whether to go on. Returns the well-formed
// characters beyond ASCII seen, and whether onBad stopped the walk.
struct Utf8Walk {
    std::size_t characters = 0;
    bool stopped = false;
};
template <typename OnBad>
Utf8Walk walkUtf8(std::string_view text, OnBad&& onBad) {
    Utf8Walk walk;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* p = begin;
    while (p != end) {
        if (static_cast<unsigned char>(*p) < 0x80) {
            p += bytescan::asciiPrefix(p, end);
            continue;
        }
        const std::size_t length =
            bytescan::utf8SequenceLength(reinterpret_cast<const unsigned char*>(p),
                                         reinterpret_cast<const unsigned char*>(end));
        if (length > 0) {
            ++walk.characters;
            p += length;
            continue;
        }
        if (!onBad(static_cast<std::size_t>(p - begin))) {
            walk.stopped = true;
            break;
        }
        ++p;
    }
    return walk;
}

// Code page 932 to UTF-8. A lead byte (0x81-0x9F, 0xE0-0xFC) and the byte after it are
// one character whatever that byte is; a pair that encodes nothing, a lone lead byte at
// the end and an unmapped single byte become U+FFFD.
std::string decodeShiftJis(std::string_view bytes);
// Appends to `out` instead of returning a new string.
void appendShiftJisAsUtf8(std::string_view bytes, std::string& out);

}  // namespace sorvane
