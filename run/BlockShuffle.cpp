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

// The blocks not yet moved, in file order: a bit each, 64 to a word, and a Fenwick tree
// over the words' counts. The tree has a 64th of the entries a tree over the blocks
// would, so for hundreds of thousands of questions it stays in the nearest caches and
// each move costs about the same at any size.
class Unmoved {
public:
    explicit Unmoved(std::size_t blocks) : words_((blocks + 63) / 64, ~std::uint64_t{0}) {
        if (blocks % 64 != 0) words_.back() = (std::uint64_t{1} << (blocks % 64)) - 1;
        // Linear build: each word's count, then each entry added to its parent.
        tree_.assign(words_.size() + 1, 0);
        for (std::size_t i = 1; i < tree_.size(); ++i) {
            tree_[i] += std::popcount(words_[i - 1]);
            const std::size_t parent = i + (i & (~i + 1));
            if (parent < tree_.size()) tree_[parent] += tree_[i];
        }
        top_ = std::bit_floor(words_.size());
    }

    // Takes out the block with 0-based rank k among those left (k below their count)
    // and says which it was.
    std::size_t take(int k) {
        // The word holding it: the tree's descent leaves k its rank within that word.
        std::size_t pos = 0;
        for (std::size_t step = top_; step != 0; step >>= 1) {
            const std::size_t next = pos + step;
            if (next < tree_.size() && tree_[next] <= k) {
                pos = next;
                k -= tree_[next];
            }
        }
        const unsigned bit = setBit(words_[pos], static_cast<unsigned>(k));
        words_[pos] &= ~(std::uint64_t{1} << bit);
        for (std::size_t i = pos + 1; i < tree_.size(); i += i & (~i + 1)) --tree_[i];
        return pos * 64 + bit;
    }

private:
    // Position of the set bit of `word` with 0-based rank k (k below its count).
    static unsigned setBit(std::uint64_t word, unsigned k) {
        unsigned base = 0;
        for (const unsigned width : {32u, 16u, 8u}) {
            const auto low =
                static_cast<unsigned>(std::popcount(word & ((std::uint64_t{1} << width) - 1)));
            if (k >= low) {
                k -= low;
                word >>= width;
                base += width;
            }
        }
        for (;; word >>= 1, ++base) {
            if ((word & 1) != 0 && k-- == 0) return base;
        }
    }

    std::vector<std::uint64_t> words_;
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
    // keep their place after all of them. The blocks not yet moved keep their order at
    // the front, so the r-th of them is the r-th live block counted in file order, and
    // moving it puts its three lines, in order, after the blocks moved before it.
    const auto headerLines = static_cast<std::size_t>(blockStartLine(1));
    const auto blocks = static_cast<std::size_t>(questionTotal);
    Unmoved unmoved(blocks);
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(lineCount));
    for (std::size_t i = 0; i < headerLines; ++i) {
        order.push_back(static_cast<int>(i));
    }
    for (int remaining = questionTotal; remaining > 0; --remaining) {
        const int r = draw(remaining);
        if (r < 0 || r >= remaining) {
            throw std::out_of_range("shuffledLineOrder: draw outside the blocks not yet moved");
        }
        const std::size_t block = unmoved.take(r);
        const auto first = static_cast<int>(blockStartLine(static_cast<std::int64_t>(block) + 1));
        for (int k = 0; k < kBlockLines; ++k) {
            order.push_back(first + k);
        }
    }
    for (auto line = static_cast<int>(blockStartLine(std::int64_t{questionTotal} + 1));
         line < lineCount; ++line) {
        order.push_back(line);
    }
    return order;
}

}  // namespace sorvane
