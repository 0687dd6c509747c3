// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "quiz/LineStore.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <stdexcept>

#include "quiz/ByteScan.h"
#include "quiz/LineCutting.h"
#include "quiz/LineWalk.h"
#include "quiz/RegularFile.h"
#include "quiz/ShiftJisDecoder.h"
#include "quiz/TextDecoding.h"

namespace sorvane {

namespace {

bool startsWithUtf8Bom(std::string_view text) {
    return text.size() >= 3 && text[0] == '\xEF' && text[1] == '\xBB' && text[2] == '\xBF';
}

void checkIndex(int index, std::size_t count, const char* what) {
    if (index < 0 || static_cast<std::size_t>(index) >= count) {
        throw std::out_of_range(std::string(what) + ": line " + std::to_string(index) + " of " +
                                std::to_string(count));
    }
}

void tallyLineEnd(LoadReport& report, LineEnd end, int line) {
    LineEndTally* tally = nullptr;
    switch (end) {
        case LineEnd::CrLf:
            tally = &report.crLf;
            break;
        case LineEnd::Lf:
            tally = &report.lf;
            break;
        case LineEnd::Cr:
            tally = &report.cr;
            break;
        case LineEnd::None:
            return;
    }
    if (tally->count++ == 0) tally->firstLine = line;
}

int clampedLine(std::size_t line) {
    return static_cast<int>(std::min<std::size_t>(line, INT_MAX));
}

}  // namespace

LoadReport LineStore::ReadFile(const std::string& path, Utf8Evidence evidence) {
    // The text ends at the first NUL. Both it and the lines are looked for in each
    // piece as it is read, while the piece is in the cache; the count sizes the index
    // exactly, since fresh memory is costly on large files.
    std::size_t nul = LoadReport::kNoNul;
    std::size_t readSoFar = 0;
    bytescan::LineCounter counter;
    std::string bytes = readRegularFile(path, [&](const char* piece, std::size_t count) {
        if (nul == LoadReport::kNoNul) {
            const void* found = std::memchr(piece, '\0', count);
            const std::size_t text =
                found == nullptr ? count
                                 : static_cast<std::size_t>(static_cast<const char*>(found) - piece);
            counter.add(piece, piece + text);
            if (found != nullptr) nul = readSoFar + text;
        }
        readSoFar += count;
    });
    LoadReport report;
    report.fileSize = bytes.size();
    report.start = classifyFileStart(std::string_view(bytes).substr(0, kFileStartBytes));
    const std::string_view text = std::string_view(bytes).substr(0, nul);
    if (nul != LoadReport::kNoNul) {
        report.nulOffset = nul;
        report.onlyNulsFrom = bytes.find_first_not_of('\0', nul) == std::string::npos;
    }

    const std::size_t lineCount = counter.lines();
    if (lineCount > static_cast<std::size_t>(INT_MAX)) {
        throw FileReadError(FileReadError::Why::TooManyLines);
    }
    LineStore loaded;
    loaded.spans_.reserve(lineCount);
    adviseHugePages(loaded.spans_.data(), lineCount * sizeof(Span));

    // One pass cuts the lines and checks the text as UTF-8. Text that is not UTF-8 is
    // Shift-JIS, and the report keeps the bytes that made it so and the UTF-8
    // characters between them (up to the first such byte only, when asked), which tell
    // a UTF-8 file spoilt by a stray byte.
    std::size_t lines = 0;
    bool utf8 = true;
    const std::size_t utf8Characters = forEachLineCheckingUtf8(
        text,
        [&](std::size_t offset, std::size_t length, LineEnd end) {
            ++lines;
            tallyLineEnd(report, end, clampedLine(lines));
            loaded.spans_.push_back(Span{offset, length});
        },
        [&](std::size_t at) {
            utf8 = false;
            report.notUtf8.add(
                {at, clampedLine(lines + 1), static_cast<unsigned char>(text[at])});
            return evidence == Utf8Evidence::All;
        });
    if (report.nulOffset != LoadReport::kNoNul) {
        report.nulLine =
            1 + static_cast<int>(report.crLf.count + report.lf.count + report.cr.count);
    }
    report.encoding = utf8 ? QuizEncoding::Utf8 : QuizEncoding::ShiftJis;

    if (utf8) {
        // The read buffer becomes the store's text; only the index is new. A
        // byte-order mark is no text: it leaves the first line, or is all there is.
        report.bom = startsWithUtf8Bom(text);
        if (report.bom) {
            if (text.size() == 3) {
                loaded.spans_.clear();
            } else {
                loaded.spans_.front().offset += 3;
                loaded.spans_.front().length -= 3;
            }
        }
        bytes.resize(text.size());
        loaded.text_ = std::move(bytes);
    } else {
        report.utf8Characters = utf8Characters;
        // Each line is decoded on its own, so a lead byte at a line's end never
        // swallows the line end.
        const char* const raw = text.data();
        // Each line's bytes are looked at a block at a time, also past its end.
        const char* const rawEnd = raw + text.size();
        std::size_t decodedTotal = 0;
        std::vector<std::size_t> undecodable;
        for (std::size_t i = 0; i < loaded.spans_.size(); ++i) {
            const Span& span = loaded.spans_[i];
            undecodable.clear();
            decodedTotal += shiftjis::decodedSize(
                raw + span.offset, raw + span.offset + span.length, undecodable, rawEnd);
            for (const std::size_t at : undecodable) {
                report.undecodable.add({span.offset + at, clampedLine(i + 1),
                                        static_cast<unsigned char>(raw[span.offset + at])});
            }
        }
        loaded.text_.reserve(decodedTotal + shiftjis::kWriteSlack);
        adviseHugePages(loaded.text_.data(), loaded.text_.capacity());
        loaded.text_.resize(decodedTotal + shiftjis::kWriteSlack);
        char* const first = loaded.text_.data();
        char* out = first;
        for (Span& span : loaded.spans_) {
            const auto start = static_cast<std::uint64_t>(out - first);
            out = shiftjis::decode(raw + span.offset, raw + span.offset + span.length, out, rawEnd);
            span = Span{start, static_cast<std::uint64_t>(out - first) - start};
        }
        loaded.text_.resize(decodedTotal);
    }
    swap(loaded);
    return report;
}

int LineStore::Count() const { return static_cast<int>(spans_.size()); }

std::string_view LineStore::Get(int index) const {
    checkIndex(index, spans_.size(), "LineStore::Get");
    const Span& span = spans_[static_cast<std::size_t>(index)];
    return std::string_view(text_.data() + span.offset, span.length);
}

void LineStore::Add(std::string_view text) {
    if (spans_.size() >= static_cast<std::size_t>(INT_MAX)) {
        throw std::length_error("LineStore::Add: too many lines");
    }
    const std::size_t offset = text_.size();
    const std::less<const char*> before;
    const bool insideOwnText = !text.empty() && !before(text.data(), text_.data()) &&
                               before(text.data(), text_.data() + text_.size());
    if (insideOwnText) {
        // Adding one of our own lines: growing the buffer would pull the text away
        // from under the view, so grow first and copy from the new place.
        const auto from = static_cast<std::size_t>(text.data() - text_.data());
        text_.reserve(text_.size() + text.size());
        text_.append(text_.data() + from, text.size());
    } else {
        text_.append(text.data(), text.size());
    }
    spans_.push_back(Span{offset, text.size()});
}

void LineStore::Clear() {
    std::string().swap(text_);
    std::vector<Span>().swap(spans_);
}

void LineStore::Rearrange(std::span<const int> order) {
    if (order.size() != spans_.size()) {
        throw std::invalid_argument("LineStore::Rearrange: order has " +
                                    std::to_string(order.size()) + " entries for " +
                                    std::to_string(spans_.size()) + " lines");
    }
    std::vector<bool> toPlace(spans_.size(), false);
    for (const int from : order) {
        if (from < 0 || static_cast<std::size_t>(from) >= spans_.size() ||
            toPlace[static_cast<std::size_t>(from)]) {
            throw std::invalid_argument("LineStore::Rearrange: order is not a permutation");
        }
        toPlace[static_cast<std::size_t>(from)] = true;
    }
    // In place, one cycle of the permutation at a time: a second index would be fresh
    // memory at every shuffle of a large quiz, its pages faulted in anew.
    for (std::size_t start = 0; start < spans_.size(); ++start) {
        if (!toPlace[start]) continue;
        const Span first = spans_[start];
        std::size_t at = start;
        for (;;) {
            toPlace[at] = false;
            const auto from = static_cast<std::size_t>(order[at]);
            if (from == start) {
                spans_[at] = first;
                break;
            }
            spans_[at] = spans_[from];
            at = from;
        }
    }
}

void LineStore::swap(LineStore& other) noexcept {
    text_.swap(other.text_);
    spans_.swap(other.spans_);
}

std::size_t LineStore::memoryUsed() const {
    // A short string lives inside the object itself.
    const std::size_t textHeap = text_.capacity() > 15 ? text_.capacity() + 1 : 0;
    return sizeof(*this) + textHeap + spans_.capacity() * sizeof(Span);
}

}  // namespace sorvane
