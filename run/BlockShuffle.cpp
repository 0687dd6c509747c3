// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "run/BlockShuffle.h"

#include "quiz/QuizRules.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace sorvane {

namespace {

// Counts live slots; finds the k-th live slot by descending the tree.
class LiveSlots {
public:
    LiveSlots(std::size_t slots, std::size_t liveAtStart) : tree_(slots + 1, 0) {
        // Linear build with the first `liveAtStart` slots live.
        for (std::size_t i = 1; i <= slots; ++i) {
            tree_[i] += (i <= liveAtStart) ? 1 : 0;
            const std::size_t parent = i + (i & (~i + 1));
            if (parent <= slots) {
                tree_[parent] += tree_[i];
            }
        }
        top_ = slots == 0 ? 0 : std::bit_floor(slots);
    }

    void add(std::size_t slot, int delta) {
        for (std::size_t i = slot + 1; i < tree_.size(); i += i & (~i + 1)) {
            tree_[i] += delta;
        }
    }

    // Slot of the live entry with 0-based rank k (k must be below the live count).
    std::size_t kth(int k) const {
        std::size_t pos = 0;
        int remaining = k;
        for (std::size_t step = top_; step != 0; step >>= 1) {
            const std::size_t next = pos + step;
            if (next < tree_.size() && tree_[next] <= remaining) {
                pos = next;
                remaining -= tree_[next];
            }
        }
        return pos;  // 1-based index pos + 1, i.e. 0-based slot pos
    }

private:
    std::vector<int> tree_;
    std::size_t top_ = 0;
};

}  // namespace

std::vector<int> shuffledLineOrder(int lineCount, int questionTotal,
                                   const std::function<int(int remaining)>& draw) {
    if (lineCount < 0 || questionTotal < 0 ||
        (questionTotal > 0 && blockStartLine(std::int64_t{questionTotal} + 1) > lineCount)) {
        throw std::invalid_argument("shuffledLineOrder: blocks outside the lines");
    }
    if (questionTotal == 0) {
        std::vector<int> order(static_cast<std::size_t>(lineCount));
        for (int i = 0; i < lineCount; ++i) {
            order[static_cast<std::size_t>(i)] = i;
        }
        return order;
    }

    // Only the header and the whole blocks take part; lines after the last whole block
    // keep their place after all of them.
    const std::size_t n = static_cast<std::size_t>(blockStartLine(questionTotal + 1));
    const std::size_t slots = n + static_cast<std::size_t>(kBlockLines) * questionTotal;
    std::vector<int> origin(slots, -1);
    for (std::size_t i = 0; i < n; ++i) {
        origin[i] = static_cast<int>(i);
    }
    LiveSlots live(slots, n);
    std::size_t nextSlot = n;

    for (int remaining = questionTotal; remaining > 0; --remaining) {
        const int r = draw(remaining);
        if (r < 0 || r >= remaining) {
            throw std::out_of_range("shuffledLineOrder: draw outside the blocks not yet moved");
        }
        const int index = blockStartLine(r + 1);
        // After each move the next line of the block stands at the same index.
        for (int k = 0; k < kBlockLines; ++k) {
            const std::size_t slot = live.kth(index);
            live.add(slot, -1);
            origin[nextSlot] = origin[slot];
            origin[slot] = -1;
            live.add(nextSlot, +1);
            ++nextSlot;
        }
    }

    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(lineCount));
    for (const int line : origin) {
        if (line >= 0) {
            order.push_back(line);
        }
    }
    for (int line = static_cast<int>(n); line < lineCount; ++line) {
        order.push_back(line);
    }
    return order;
}

}  // namespace sorvane
