// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "quiz/LineCutting.h"

#include <cstring>

#include "quiz/LineWalk.h"

namespace sorvane {

// Cuts raw bytes into line spans, dropping what follows the first NUL; the trimmed view begins
// where the input does, so the offsets hold for the caller's bytes too.
std::string_view textBeforeNul(std::string_view bytes) {
    // An empty view may carry a null pointer, which memchr must not be given.
    if (bytes.empty()) {
        return bytes;
    }
    const void* nul = std::memchr(bytes.data(), '\0', bytes.size());
    if (nul == nullptr) {
        return bytes;
    }
    return bytes.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - bytes.data()));
}

std::vector<LineSpan> cutLines(std::string_view bytes) {
    std::vector<LineSpan> lines;
    forEachLine(textBeforeNul(bytes), [&lines](std::size_t offset, std::size_t length, LineEnd) {
        lines.push_back(LineSpan{offset, length});
    });
    return lines;
}

}  // namespace sorvane
