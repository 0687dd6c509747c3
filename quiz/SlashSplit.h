// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace sorvane {

// Cuts `line` at "/" separators, handing each piece to `onPiece` in order, and returns
// the tail left after the last cut. After a cut the scan resumes at the second byte of
// the remainder, so a "/" right after a separator stays in the next piece or the tail.
// Linear in the length of the line.
std::string splitSlashes(std::string_view line,
                         const std::function<void(std::string_view piece)>& onPiece);

}  // namespace sorvane
