// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "quiz/QuestionBlock.h"

#include "quiz/SlashSplit.h"

namespace sorvane {
namespace {

// Translates between the raw lines of a quiz file and their parsed fields, in both directions.
// Reading hands a line to splitSlashes, which passes each cut piece to a callback and returns the
// tail, so parseBlock and parseHeader accept whatever they are given. Writing goes the other way:
// the compose functions join the fields with "/" and refuse a value that the same cutting rule
// would not give back. A refusal travels up as a ComposeRefusal, with a memo index where one
// applies, and composeRefusalReason turns it into English.
struct QuestionText {
    std::vector<std::string> memo;
    std::string hint;
};

// The pieces arrive as views into the line and are copied into strings, so the result does not
// depend on the caller's buffer.
QuestionText readQuestionText(std::string_view line) {
    QuestionText text;
    text.hint = splitSlashes(line, [&text](std::string_view piece) { text.memo.emplace_back(piece); });
    return text;
}

// The explicit length 3 makes the NUL part of the searched set; without it the view would end
// before the NUL and hold only CR and LF.
bool breaksLine(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// After a cut the scan resumes at the remainder's second byte, so a piece or tail that
// follows a cut may start with "/"; any later "/" would cut it.
bool slashAfterFirst(std::string_view text) { return text.find('/', 1) != std::string_view::npos; }

struct ComposedLine {
    std::string line;
    ComposeRefusal refusal = ComposeRefusal::None;
    // Stays -1 unless one particular memo piece caused the refusal.
    int memoLine = -1;
};

// Each memo piece is followed by "/", the hint by nothing: {"a", "b"} with hint "c" gives "a/b/c".
// An empty hint leaves the line ending in "/", which still reads back as an empty tail.
ComposedLine composeQuestionText(const std::vector<std::string>& memo, const std::string& hint) {
    ComposedLine out;
    for (std::size_t i = 0; i < memo.size(); ++i) {
        const std::string& piece = memo[i];
        const int index = static_cast<int>(i);
        if (breaksLine(piece)) return {{}, ComposeRefusal::LineBreak, index};
        // The first piece is cut at its first "/"; a later one is at least a byte long.
        if (i == 0 ? piece.find('/') != std::string::npos : slashAfterFirst(piece)) {
            return {{}, ComposeRefusal::SlashInMemoLine, index};
        }
        // {"a", ""} would give "a//", where the second "/" is the remainder's first byte and is
        // not a cut, so it would come back as the hint "/".
        if (i > 0 && piece.empty()) return {{}, ComposeRefusal::EmptyMemoLine, index};
        out.line += piece;
        out.line += '/';
    }
    if (breaksLine(hint)) return {{}, ComposeRefusal::LineBreak};
    // With no cut before it the hint is the whole line and may hold no "/" at all.
    if (memo.empty() ? hint.find('/') != std::string::npos : slashAfterFirst(hint)) {
        return {{}, ComposeRefusal::SlashInHint};
    }
    out.line += hint;
    return out;
}

// Typed "abc" is written "abc" and typed "/abc" is written "//abc"; the choices "a" and "b" give
// "a/b", and "/a" and "b" give "//a/b".
ComposedLine composeAnswerLine(const QuestionBlock& block) {
    if (breaksLine(block.answer) || breaksLine(block.otherChoice)) {
        return {{}, ComposeRefusal::LineBreak};
    }
    const std::string& answer = block.answer;
    // An answer starting with "/" stands behind an empty first piece, which the cut at
    // the line's first byte drops.
    const bool leadingSlash = !answer.empty() && answer.front() == '/';
    // Written as it stands, a typed "a/b" would read back as the choice "a" against "b".
    if (leadingSlash ? slashAfterFirst(answer) : answer.find('/') != std::string::npos) {
        return {{}, ComposeRefusal::SlashInAnswer};
    }
    const std::string lead = leadingSlash ? "/" : "";
    if (block.mode == AnswerMode::Typed) {
        if (!block.otherChoice.empty()) return {{}, ComposeRefusal::OtherChoiceWhenTyped};
        return {lead + answer};
    }
    // An empty right choice beside "b" would give "/b", which reads back as the typed answer "b".
    if (answer.empty()) return {{}, ComposeRefusal::EmptyChoice};
    if (slashAfterFirst(block.otherChoice)) return {{}, ComposeRefusal::SlashInOtherChoice};
    return {lead + answer + "/" + block.otherChoice};
}

}  // namespace

AnswerLineReading readAnswerLine(std::string_view line) {
    AnswerLineReading reading;
    reading.tail =
        splitSlashes(line, [&reading](std::string_view piece) { reading.pieces.emplace_back(piece); });
    return reading;
}

// The sound line is copied whole; only the other two lines are cut at slashes.
QuestionBlock parseBlock(std::string_view soundLine, std::string_view questionLine,
                         std::string_view answerLine) {
    QuestionBlock block;
    block.sound.assign(soundLine);
    QuestionText text = readQuestionText(questionLine);
    block.memo = std::move(text.memo);
    block.hint = std::move(text.hint);
    AnswerLineReading reading = readAnswerLine(answerLine);
    // An empty last piece (or none) means the answer is typed: the tail is the answer.
    if (reading.pieces.empty() || reading.pieces.back().empty()) {
        block.mode = AnswerMode::Typed;
        // "abc" has no piece and "/abc" has one empty piece; both arrive here with the tail "abc".
        block.answer = std::move(reading.tail);
    } else {
        block.mode = AnswerMode::Choice;
        // For "a/b/c" the pieces are "a" and "b" and the tail is "c", so "b" is the right choice
        // and "c" the other.
        block.answer = std::move(reading.pieces.back());
        block.otherChoice = std::move(reading.tail);
    }
    return block;
}

// Checks sound, question and answer in that order and reports the first refusal only. The sound
// may hold "/", since that line is never cut.
ComposedBlock composeBlock(const QuestionBlock& block) {
    if (breaksLine(block.sound)) return {std::nullopt, ComposeRefusal::LineBreak};
    ComposedLine question = composeQuestionText(block.memo, block.hint);
    if (question.refusal != ComposeRefusal::None) {
        return {std::nullopt, question.refusal, question.memoLine};
    }
    ComposedLine answer = composeAnswerLine(block);
    if (answer.refusal != ComposeRefusal::None) return {std::nullopt, answer.refusal};
    return {BlockLines{block.sound, std::move(question.line), std::move(answer.line)}};
}

QuizHeader parseHeader(std::string_view titleLine, std::string_view introductionLine,
                       std::string_view fontSizeLine) {
    QuestionText text = readQuestionText(introductionLine);
    return {std::string(titleLine), std::move(text.memo), std::move(text.hint),
            std::string(fontSizeLine)};
}

ComposedHeader composeHeader(const QuizHeader& header) {
    if (breaksLine(header.title) || breaksLine(header.fontSizeLine)) {
        return {std::nullopt, ComposeRefusal::LineBreak};
    }
    ComposedLine introduction = composeQuestionText(header.introduction, header.introductionHint);
    if (introduction.refusal != ComposeRefusal::None) {
        return {std::nullopt, introduction.refusal, introduction.memoLine};
    }
    // The header borrows BlockLines: the title travels as sound, the introduction as question and
    // the font size line as answer. Callers must unpack it in that order.
    return {BlockLines{header.title, std::move(introduction.line), header.fontSizeLine}};
}

// The returned views point at string literals, so they stay valid for the whole run.
std::string_view composeRefusalReason(ComposeRefusal refusal) {
    switch (refusal) {
    case ComposeRefusal::None:
        return {};
    case ComposeRefusal::LineBreak:
        return "a line break cannot stand inside a line of a quiz file";
    case ComposeRefusal::SlashInMemoLine:
        return "a \"/\" inside a text line would cut it in two; write the full-width \"／\" "
               "instead";
    case ComposeRefusal::EmptyMemoLine:
        return "only the first text line may be empty";
    case ComposeRefusal::SlashInHint:
        return "a \"/\" inside the hint would cut it; write the full-width \"／\" instead";
    case ComposeRefusal::SlashInAnswer:
        return "a \"/\" inside the answer would cut it; write the full-width \"／\" instead";
    case ComposeRefusal::SlashInOtherChoice:
        return "a \"/\" inside the other choice would cut it; write the full-width \"／\" "
               "instead";
    case ComposeRefusal::EmptyChoice:
        return "a question with two choices needs a right choice";
    case ComposeRefusal::OtherChoiceWhenTyped:
        return "a typed answer has no other choice";
    }
    return {};
}

}  // namespace sorvane
