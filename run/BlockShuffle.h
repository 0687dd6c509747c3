// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <vector>

namespace sorvane {

// The order the lines end up in when, for i = 0 .. questionTotal - 1, the three lines
// standing at index 3r + 3 are moved one by one to the end of the blocks, r being
// draw(questionTotal - i), 0 <= r < questionTotal - i: line k of the result is the
// original line order[k]. Moved blocks go to the end, so the blocks not yet moved stand
// at the front, and drawing among just those moves every block once: a uniform shuffle
// when each draw is. Lines after the last whole block (an empty line an editor left,
// say) take no part: they stay after all blocks, so every block stays whole.
//
// Each move costs O(log n) (a Fenwick tree over the blocks not yet moved), so a file of
// 100,000 questions shuffles at once where moving lines inside the store would take
// quadratic time.
std::vector<int> shuffledLineOrder(int lineCount, int questionTotal,
                                   const std::function<int(int remaining)>& draw);

}  // namespace sorvane
