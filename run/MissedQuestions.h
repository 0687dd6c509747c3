// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

#include "quiz/LineStore.h"

namespace sorvane {

// Which questions of a run were missed, and the lines of a second round over them.
//
// A question is known by its block in the quiz file (block b is file lines 3b + 3 to
// 3b + 5), so that it keeps its name through RANDOM and through second rounds: the book
// keeps, for every line of the line store, the file line it came from. The question at
// Position is the block of its answer line: RANDOM keeps blocks whole.
class MissedQuestions {
public:
    // A quiz file's `lineCount` lines were loaded, in file order.
    void loaded(int lineCount);
    // The line store was laid out anew: line i is now the former line order[i].
    void rearranged(const std::vector<int>& order);
    // A run starts: nothing shown yet.
    void startRun();

    // NEXT showed the question at `position`.
    void shown(std::int32_t position);
    // A correct answer was given while the question at `position` stood on the screen.
    void answeredCorrectly(std::int32_t position);
    // The blocks NEXT showed in this run that got no correct answer, in the order first
    // shown.
    std::vector<int> missed() const;

    // The header and then the given blocks of the file, each whole and in file order
    // inside, taken from `lines` (which must hold every line of those blocks). From then on
    // the book describes the returned lines.
    LineStore secondRound(const LineStore& lines, const std::vector<int>& blocks);

    // The file line that line `index` of the store came from.
    std::int32_t fileLine(int index) const {
        return fileLine_.empty() ? index : fileLine_[static_cast<std::size_t>(index)];
    }

private:
    std::optional<int> blockOfLine(std::int64_t index) const;
    std::optional<int> blockAt(std::int32_t position) const;

    // Empty while the store holds the file's lines in file order, which spares a large
    // file the map until it is shuffled.
    std::vector<std::int32_t> fileLine_;
    int lineCount_ = 0;
    // The file's header and whole blocks end here; later lines belong to no block.
    std::int64_t blocksEnd_ = 0;
    std::vector<int> shownOrder_;
    std::unordered_set<int> shown_;
    std::unordered_set<int> correct_;
};

}  // namespace sorvane
