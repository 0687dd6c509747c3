// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string_view>

#include "quiz/ByteScan.h"

namespace sorvane {

// What ends a line: CR LF, a lone LF or a lone CR; None for a last line that runs to
// the end of the text.
enum class LineEnd { None, CrLf, Lf, Cr };

// The quiz file's line rule, for every reader of it. Calls onLine(offset, length, end)
// for each line of `text`: CR LF, lone CR and lone LF each end a line; LF CR is two line
// ends; a line end at the very end adds no empty line. A NUL byte is an ordinary byte
// here: where the text stops is the caller's choice.
template <typename OnLine>
void forEachLine(std::string_view text, OnLine&& onLine) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* p = begin;
    while (p != end) {
        const char* lineEnd = bytescan::findLineEnd(p, end);
        const auto offset = static_cast<std::size_t>(p - begin);
        const auto length = static_cast<std::size_t>(lineEnd - p);
        if (lineEnd == end) {
            onLine(offset, length, LineEnd::None);
            break;
        }
        p = lineEnd + 1;
        LineEnd kind = *lineEnd == '\n' ? LineEnd::Lf : LineEnd::Cr;
        if (kind == LineEnd::Cr && p != end && *p == '\n') {
            kind = LineEnd::CrLf;
            ++p;
        }
        onLine(offset, length, kind);
    }
}

}  // namespace sorvane
