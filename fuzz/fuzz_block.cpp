// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading and writing a question block (and the header) are inverses where they can be.
// Reading is many-to-one, so the round trip is stated on blocks:
//   - any three lines L: compose(parse(L)) is accepted and parse(compose(parse(L))) ==
//     parse(L);
//   - any block b that compose accepts: parse(compose(b)) == b.
//
// Input: the bytes cut at LF into the first three lines (missing ones are empty); the
// same bytes, read as a recipe, build a block field by field.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "quiz/QuestionBlock.h"

namespace {

using sorvane::AnswerMode;
using sorvane::BlockLines;
using sorvane::ComposeRefusal;
using sorvane::QuestionBlock;
using sorvane::QuizHeader;

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

bool breaksLine(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

std::vector<std::string> threeLines(std::string_view bytes) {
    std::vector<std::string> lines;
    while (lines.size() < 2) {
        const std::size_t end = bytes.find('\n');
        if (end == std::string_view::npos) break;
        lines.emplace_back(bytes.substr(0, end));
        bytes.remove_prefix(end + 1);
    }
    lines.emplace_back(bytes);
    lines.resize(3);
    return lines;
}

QuestionBlock parse(const BlockLines& lines) {
    return sorvane::parseBlock(lines.sound, lines.question, lines.answer);
}

QuizHeader parseHeader(const BlockLines& lines) {
    return sorvane::parseHeader(lines.sound, lines.question, lines.answer);
}

void linesRoundTrip(const std::vector<std::string>& l) {
    const BlockLines lines{l[0], l[1], l[2]};
    // Fields with a line break cannot come from a line of a file.
    if (breaksLine(l[0]) || breaksLine(l[1]) || breaksLine(l[2])) return;

    const QuestionBlock block = parse(lines);
    const sorvane::ComposedBlock composed = sorvane::composeBlock(block);
    check(composed.lines.has_value(), "a block read from lines can be written");
    check(composed.refusal == ComposeRefusal::None, "an accepted block has no refusal");
    check(parse(*composed.lines) == block, "parse(compose(parse(L))) == parse(L)");
    check(sorvane::composeBlock(parse(*composed.lines)).lines == composed.lines,
          "the canonical lines are a fixed point");

    const QuizHeader header = parseHeader(lines);
    const sorvane::ComposedHeader composedHeader = sorvane::composeHeader(header);
    check(composedHeader.lines.has_value(), "a header read from lines can be written");
    check(parseHeader(*composedHeader.lines) == header,
          "parseHeader(composeHeader(parseHeader(L))) == parseHeader(L)");
}

// Builds fields from a small alphabet rich in the bytes that matter: "/", an empty
// field, CR, LF, NUL, and a multi-byte character.
class Recipe {
public:
    explicit Recipe(std::string_view bytes) : bytes_(bytes) {}
    bool empty() const { return pos_ >= bytes_.size(); }
    std::uint8_t next() { return pos_ < bytes_.size() ? static_cast<std::uint8_t>(bytes_[pos_++]) : 0; }
    std::string field() {
        static constexpr std::string_view kAlphabet[] = {"/", "/", "a", "b", " ", "\xE3\x81\x82",
                                                         "\r", "\n", std::string_view("\0", 1), "//"};
        std::string out;
        for (int n = next() % 6; n > 0; --n) out += kAlphabet[next() % std::size(kAlphabet)];
        return out;
    }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

void blockRoundTrip(std::string_view bytes) {
    Recipe recipe(bytes);
    QuestionBlock block;
    block.sound = recipe.field();
    for (int n = recipe.next() % 4; n > 0; --n) block.memo.push_back(recipe.field());
    block.hint = recipe.field();
    block.mode = recipe.next() % 2 == 0 ? AnswerMode::Typed : AnswerMode::Choice;
    block.answer = recipe.field();
    block.otherChoice = recipe.field();

    const sorvane::ComposedBlock composed = sorvane::composeBlock(block);
    check(composed.lines.has_value() == (composed.refusal == ComposeRefusal::None),
          "a block is written or refused with a reason");
    if (composed.lines) {
        check(!breaksLine(composed.lines->sound) && !breaksLine(composed.lines->question) &&
                  !breaksLine(composed.lines->answer),
              "written lines hold no line break");
        check(parse(*composed.lines) == block, "parse(compose(b)) == b");
    }

    QuizHeader header;
    header.title = block.sound;
    header.introduction = block.memo;
    header.introductionHint = block.hint;
    header.fontSizeLine = block.answer;
    const sorvane::ComposedHeader composedHeader = sorvane::composeHeader(header);
    check(composedHeader.lines.has_value() == (composedHeader.refusal == ComposeRefusal::None),
          "a header is written or refused with a reason");
    if (composedHeader.lines) {
        check(parseHeader(*composedHeader.lines) == header,
              "parseHeader(composeHeader(h)) == h");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    linesRoundTrip(threeLines(bytes));
    blockRoundTrip(bytes);
    return 0;
}
