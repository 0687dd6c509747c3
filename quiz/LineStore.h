// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quiz/LoadReport.h"

namespace sorvane {

// The quiz file's lines, indexed from 0, as UTF-8 text.
//
// Lines live in one text buffer with an index of spans, so a million-line file costs
// little more than its own size and a whole new order can be laid out without copying
// a single line's text.
class LineStore {
public:
    // How much of a file that is no UTF-8 the report tells: every byte that kept it
    // from being UTF-8 and every UTF-8 character between them (the quiz checker's
    // evidence of a spoilt UTF-8 file), or only the first such byte and the characters
    // before it, which is all the player needs and spares a Shift-JIS file a whole walk.
    enum class Utf8Evidence { All, FirstByte };

    // Reads the whole file, cuts it into lines and decodes it (UTF-8 or Shift-JIS),
    // replacing the lines held, and says what the reading found. On failure throws
    // FileReadError, whose what() is the reason in English, and keeps the previous lines.
    LoadReport ReadFile(const std::string& path, Utf8Evidence evidence = Utf8Evidence::All);

    int Count() const;
    // The view stays valid until the next Add, ReadFile or Clear.
    std::string_view Get(int index) const;
    void Add(std::string_view text);
    void Clear();

    // Lays the lines out anew: line i of the result is the current line order[i].
    // `order` must be a permutation of 0..Count()-1.
    void Rearrange(std::span<const int> order);

    // Replaces this store's lines with those of `other` (used to load into a scratch
    // store first, so a refused file leaves the current lines alone).
    void swap(LineStore& other) noexcept;

    // Bytes held by the store (text and index), for the memory benchmark.
    std::size_t memoryUsed() const;

private:
    struct Span {
        std::uint64_t offset;
        std::uint64_t length;
    };
    std::string text_;
    std::vector<Span> spans_;
};

}  // namespace sorvane
