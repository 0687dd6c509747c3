// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane {

enum class AnswerMode { Choice, Typed };

// What three lines of a quiz file mean to the player: the one reading shared by the
// run, the checker and the editor.
struct QuestionBlock {
    std::string sound;              // the sound line, as written
    std::vector<std::string> memo;  // the question text's pieces, one memo line each
    std::string hint;               // the question text's tail
    AnswerMode mode = AnswerMode::Typed;
    std::string answer;       // the right choice, or the text to type
    std::string otherChoice;  // the wrong choice; always empty for a typed answer

    bool operator==(const QuestionBlock&) const = default;
};

// The answer line cut by the slash rule: everything a reader of the line may want to
// say about it, besides what it means.
struct AnswerLineReading {
    std::vector<std::string> pieces;  // the last is the right choice; earlier ones are dropped
    std::string tail;
};
AnswerLineReading readAnswerLine(std::string_view line);

// Many lines read the same: "/abc" and "abc" are both the typed answer "abc", and
// "a/b/c" drops "a".
QuestionBlock parseBlock(std::string_view soundLine, std::string_view questionLine,
                         std::string_view answerLine);

struct BlockLines {
    std::string sound;
    std::string question;
    std::string answer;

    bool operator==(const BlockLines&) const = default;
};

// Why a block cannot be written as three lines.
enum class ComposeRefusal {
    None,
    LineBreak,            // a field holds CR, LF or NUL
    SlashInMemoLine,      // a "/" inside a memo line would cut it in two
    EmptyMemoLine,        // only the first memo line may be empty
    SlashInHint,          // a "/" inside the hint would cut it
    SlashInAnswer,        // a "/" inside the answer would cut it
    SlashInOtherChoice,   // a "/" inside the other choice would cut it
    EmptyChoice,          // a choice question needs a right choice
    OtherChoiceWhenTyped  // a typed answer has no other choice
};

struct ComposedBlock {
    std::optional<BlockLines> lines;  // set when the block can be written
    ComposeRefusal refusal = ComposeRefusal::None;
    int memoLine = -1;  // for the memo refusals, which line (0-based)
};

// Writes a block as three lines in one canonical form, so that parseBlock gives the
// same block back; refuses a block no lines can express.
ComposedBlock composeBlock(const QuestionBlock& block);

// The header: the title, the introduction (read like a question text) and the font
// size line, which the player also reads as the introduction's answer line.
struct QuizHeader {
    std::string title;
    std::vector<std::string> introduction;
    std::string introductionHint;
    std::string fontSizeLine;  // as written: a number, empty, or anything else

    bool operator==(const QuizHeader&) const = default;
};

QuizHeader parseHeader(std::string_view titleLine, std::string_view introductionLine,
                       std::string_view fontSizeLine);

struct ComposedHeader {
    std::optional<BlockLines> lines;  // title, introduction, font size
    ComposeRefusal refusal = ComposeRefusal::None;
    int memoLine = -1;
};
ComposedHeader composeHeader(const QuizHeader& header);

// What each refusal means, in English, with the way out; the window words its own.
std::string_view composeRefusalReason(ComposeRefusal refusal);

}  // namespace sorvane
