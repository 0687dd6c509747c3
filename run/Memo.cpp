// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "run/Memo.h"

#include <utility>

namespace sorvane {

namespace {
// Keeps the memo's text, with addLine placing the line end by how the text stops.
constexpr std::string_view kLineEnd = "\r\n";
}

void Memo::addLine(std::string_view line) {
    if (text_.empty() || text_.ends_with(kLineEnd)) {
        text_.append(line);
        text_.append(kLineEnd);
    } else {
        // "a" plus "b" becomes "a\r\nb", left open for the next call.
        text_.append(kLineEnd);
        text_.append(line);
    }
}

void Memo::setText(std::string text) { text_ = std::move(text); }

}  // namespace sorvane
