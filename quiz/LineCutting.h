// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace sorvane {

struct LineSpan {
    std::size_t offset;
    std::size_t length;
};

// Cuts raw file bytes into lines: CR LF, lone CR and lone LF each end a line (LF CR is
// two line ends); a line end at the very end adds no empty line; the text ends at the
// first NUL byte.
std::vector<LineSpan> cutLines(std::string_view bytes);

// The bytes before the first NUL (all of them when there is none).
std::string_view textBeforeNul(std::string_view bytes);

}  // namespace sorvane
