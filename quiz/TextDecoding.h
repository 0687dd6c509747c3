// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

namespace sorvane {

enum class QuizEncoding { Utf8, ShiftJis };

// UTF-8 if the whole text is valid UTF-8 (RFC 3629: no overlongs, no surrogates),
// otherwise Shift-JIS as Windows writes it (code page 932).
QuizEncoding detectQuizEncoding(std::string_view text);

bool isValidUtf8(std::string_view text);

// Code page 932 to UTF-8. A lead byte (0x81-0x9F, 0xE0-0xFC) and the byte after it are
// one character whatever that byte is; a pair that encodes nothing, a lone lead byte at
// the end and an unmapped single byte become U+FFFD.
std::string decodeShiftJis(std::string_view bytes);
// Appends to `out` instead of returning a new string.
void appendShiftJisAsUtf8(std::string_view bytes, std::string& out);

}  // namespace sorvane
