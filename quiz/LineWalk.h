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

// forEachLine and a UTF-8 check of the same text in one pass over it. onLine as
// forEachLine calls it; onBad(offset) for each byte that starts no well-formed UTF-8
// character, which is then stepped over alone (as walkUtf8 does). When onBad returns
// false the check ends there and the rest is only cut into lines. Returns the
// well-formed characters beyond ASCII met while checking. ASCII is looked at a block
// at a time.
template <typename OnLine, typename OnBad>
std::size_t forEachLineCheckingUtf8(std::string_view text, OnLine&& onLine, OnBad&& onBad) {
    const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = begin + text.size();
    const unsigned char* p = begin;
    const unsigned char* line = begin;
    std::size_t characters = 0;
    // Text that is no UTF-8 (Shift-JIS) breaks its runs of high bytes with ASCII trail
    // bytes; once a line has shown a bad byte, its rest is walked byte by byte without
    // the block probes, which would fail on every run.
    bool lineIsBad = false;
    for (;;) {
        p = bytescan::findLineEndOrHigh(p, end);
        if (p == end) break;
        if (*p >= 0x80) {
            if (!lineIsBad && end - p >= 16) {
                const std::size_t run = bytescan::threeByteRun(p, characters);
                if (run != 0) {
                    p += run;
                    continue;
                }
            }
            // Characters beyond ASCII come in runs in Japanese text: stay while they do,
            // and in a bad line up to its end. No line end is inside a character, since
            // CR and LF are no continuation bytes.
            do {
                if (*p < 0x80) {
                    ++p;
                    continue;
                }
                const std::size_t length = bytescan::utf8SequenceLength(p, end);
                if (length != 0) {
                    ++characters;
                    p += length;
                } else {
                    lineIsBad = true;
                    if (!onBad(static_cast<std::size_t>(p - begin))) {
                        const auto from = static_cast<std::size_t>(line - begin);
                        forEachLine(text.substr(from),
                                    [&](std::size_t offset, std::size_t length, LineEnd kind) {
                                        onLine(from + offset, length, kind);
                                    });
                        return characters;
                    }
                    ++p;
                }
            } while (p != end && (*p >= 0x80 || (lineIsBad && *p != '\r' && *p != '\n')));
            continue;
        }
        lineIsBad = false;
        const unsigned char* next = p + 1;
        LineEnd kind = *p == '\n' ? LineEnd::Lf : LineEnd::Cr;
        if (kind == LineEnd::Cr && next != end && *next == '\n') {
            kind = LineEnd::CrLf;
            ++next;
        }
        onLine(static_cast<std::size_t>(line - begin), static_cast<std::size_t>(p - line), kind);
        p = line = next;
    }
    if (line != end) {
        onLine(static_cast<std::size_t>(line - begin), static_cast<std::size_t>(end - line),
               LineEnd::None);
    }
    return characters;
}

}  // namespace sorvane
