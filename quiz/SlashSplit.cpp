// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "quiz/SlashSplit.h"

namespace sorvane {

std::string splitSlashes(std::string_view line,
                         const std::function<void(std::string_view piece)>& onPiece) {
    // `start` is where the remainder begins. After a cut the remainder's first byte is
    // passed over, so a "/" right after a separator stays in the next piece.
    std::size_t start = 0;
    std::size_t pos = line.find('/');
    while (pos != std::string_view::npos) {
        onPiece(line.substr(start, pos - start));
        start = pos + 1;
        if (start + 1 >= line.size()) {
            break;
        }
        pos = line.find('/', start + 1);
    }
    return std::string(line.substr(start));
}

}  // namespace sorvane
