// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "run/MissedQuestions.h"

#include <stdexcept>

#include "quiz/QuizRules.h"

namespace sorvane {

// Records which question blocks a run has shown and which were answered correctly, naming each
// block by its place in the loaded file so that the record survives reordering. After loaded, the
// positions passed to shown and answeredCorrectly are turned into blocks through the current line
// order. missed gives the difference, and secondRound builds a smaller store from such a list and
// starts a new record.
void MissedQuestions::loaded(int lineCount) {
    fileLine_.clear();
    lineCount_ = lineCount;
    blocksEnd_ = blockStartLine(std::int64_t{questionTotal(lineCount)} + 1);
    startRun();
}

void MissedQuestions::rearranged(const std::vector<int>& order) {
    std::vector<std::int32_t> from(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        from[i] = fileLine(order[i]);
    }
    fileLine_.swap(from);
}

void MissedQuestions::startRun() {
    shownOrder_.clear();
    shown_.clear();
    correct_.clear();
}

std::optional<int> MissedQuestions::blockOfLine(std::int64_t index) const {
    if (index < 0 || index >= lineCount_) {
        return std::nullopt;
    }
    const std::int64_t line = fileLine(static_cast<int>(index));
    if (line < kHeaderLines || line >= blocksEnd_) {
        return std::nullopt;
    }
    return static_cast<int>((line - kHeaderLines) / kBlockLines);
}

std::optional<int> MissedQuestions::blockAt(std::int32_t position) const {
    // The introduction (Position -1) and the state before any file is no question.
    if (position < kHeaderLines - 1) {
        return std::nullopt;
    }
    // Blocks stay whole through RANDOM and second rounds, so any of the block's lines
    // names it: the answer line does.
    return blockOfLine(answerLineOf(blockAtPosition(std::int64_t{position})));
}

void MissedQuestions::shown(std::int32_t position) {
    const std::optional<int> block = blockAt(position);
    // A question shown again keeps its first place and is listed once.
    if (block && shown_.insert(*block).second) {
        shownOrder_.push_back(*block);
    }
}

void MissedQuestions::answeredCorrectly(std::int32_t position) {
    if (const std::optional<int> block = blockAt(position)) {
        correct_.insert(*block);
    }
}

std::vector<int> MissedQuestions::missed() const {
    std::vector<int> blocks;
    for (const int block : shownOrder_) {
        // A question shown but never answered counts as missed too.
        if (!correct_.contains(block)) {
            blocks.push_back(block);
        }
    }
    return blocks;
}

LineStore MissedQuestions::secondRound(const LineStore& lines, const std::vector<int>& blocks) {
    // Where each file line stands in the store now.
    std::vector<int> where(static_cast<std::size_t>(blocksEnd_), -1);
    for (int i = 0; i < lines.Count(); ++i) {
        const std::int32_t line = fileLine(i);
        // Lines after the last whole block are not carried into the round.
        if (line < blocksEnd_) {
            where[static_cast<std::size_t>(line)] = i;
        }
    }
    LineStore round;
    std::vector<std::int32_t> fileLine;
    const auto take = [&](std::int64_t line) {
        const int index = line < blocksEnd_ ? where[static_cast<std::size_t>(line)] : -1;
        if (index < 0) {
            throw std::logic_error("second round: a block line is not in the store");
        }
        round.Add(lines.Get(index));
        fileLine.push_back(static_cast<std::int32_t>(line));
    };
    for (int line = 0; line < kHeaderLines; ++line) {
        take(line);
    }
    for (const int block : blocks) {
        // File block `block` is question block + 1, the header being block 0.
        const std::int64_t start = blockStartLine(std::int64_t{block} + 1);
        for (int k = 0; k < kBlockLines; ++k) {
            take(start + k);
        }
    }
    // Members change only after every take has succeeded, so a throw leaves the mapping and the
    // record as they were.
    fileLine_.swap(fileLine);
    // blocksEnd_ stays, since it bounds file lines, not store indexes: one block taken from a
    // 12-line file makes lineCount_ 6, yet its lines may be 9 to 11.
    lineCount_ = round.Count();
    startRun();
    return round;
}

}  // namespace sorvane
