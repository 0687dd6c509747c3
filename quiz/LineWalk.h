// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string_view>

#include "quiz/ByteScan.h"

namespace sorvane {

// Calls onLine(offset, length) for each line of `text` (which must already stop before
// any NUL byte). CR LF, lone CR and lone LF each end a line; LF CR is two line ends;
// a line end at the very end adds no empty line.
template <typename OnLine>
void forEachLine(std::string_view text, OnLine&& onLine) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* p = begin;
    while (p != end) {
        const char* lineEnd = bytescan::findLineEnd(p, end);
        onLine(static_cast<std::size_t>(p - begin), static_cast<std::size_t>(lineEnd - p));
        if (lineEnd == end) {
            break;
        }
        p = lineEnd + 1;
        if (*lineEnd == '\r' && p != end && *p == '\n') {
            ++p;
        }
    }
}

}  // namespace sorvane
