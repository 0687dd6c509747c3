// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "quiz/QuestionBlock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorvane {
namespace {

using Memo = std::vector<std::string>;

// Checks how a question's three text lines turn into a QuestionBlock and back. Tables pin what
// parseBlock makes of slashes and which blocks composeBlock refuses, with the reason. The
// round-trip tests then run both functions against each other over all short strings of "a" and
// "/": what was parsed must compose, and what was composed must parse to the same block. The last
// test does the same for the three header lines.
struct ParseRow {
    std::string question;
    std::string answerLine;
    Memo memo;
    std::string hint;
    AnswerMode mode;
    std::string answer;
    std::string other;
};

// Lets a failing case be reported by its two input lines.
void PrintTo(const ParseRow& row, std::ostream* os) {
    *os << '"' << row.question << "\" / \"" << row.answerLine << '"';
}

class ParseBlock : public testing::TestWithParam<ParseRow> {};

TEST_P(ParseBlock, ReadsAsThePlayerDoes) {
    const ParseRow& row = GetParam();
    const QuestionBlock block = parseBlock("q1.wav", row.question, row.answerLine);
    EXPECT_EQ(block.sound, "q1.wav");
    EXPECT_EQ(block.memo, row.memo);
    EXPECT_EQ(block.hint, row.hint);
    EXPECT_EQ(block.mode, row.mode);
    EXPECT_EQ(block.answer, row.answer);
    EXPECT_EQ(block.otherChoice, row.other);
}

constexpr auto Choice = AnswerMode::Choice;
constexpr auto Typed = AnswerMode::Typed;

// A slash ends a part, but a slash right after one that did so is text: "a//b" is memo "a" and
// hint "/b". The last part of the question is the hint. In the answer line the last two parts
// count: "a/b/c" gives b and c. If the part before the last is empty or absent, the answer is
// typed, so "/a" is typed "a", while "a/" is a choice with an empty second option.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseBlock,
    testing::Values(
        ParseRow{"What did he buy?/A clue.", "a newspaper/a magazine", {"What did he buy?"},
                 "A clue.", Choice, "a newspaper", "a magazine"},
        ParseRow{"all hint", "green", {}, "all hint", Typed, "green", ""},
        ParseRow{"a/b/", "a/b/c", {"a", "b"}, "", Choice, "b", "c"},
        ParseRow{"/x", "/a", {""}, "x", Typed, "a", ""},
        ParseRow{"a//b", "a/", {"a"}, "/b", Choice, "a", ""},
        ParseRow{"", "//", {}, "", Typed, "/", ""},
        ParseRow{"", "/", {}, "", Typed, "", ""},
        ParseRow{"", "", {}, "", Typed, "", ""},
        ParseRow{"", "/a/b", {}, "", Choice, "a", "b"},
        ParseRow{"", "a///b", {}, "", Choice, "/", "b"}));

struct RefusalRow {
    QuestionBlock block;
    ComposeRefusal refusal;
    // Index from 0 of the memo line at fault, or -1 when the trouble is elsewhere.
    int memoLine;
};

void PrintTo(const RefusalRow& row, std::ostream* os) {
    *os << static_cast<int>(row.refusal);
}

class ComposeRefuses : public testing::TestWithParam<RefusalRow> {};

TEST_P(ComposeRefuses, BlocksNoLinesCanExpress) {
    const RefusalRow& row = GetParam();
    const ComposedBlock composed = composeBlock(row.block);
    EXPECT_FALSE(composed.lines.has_value());
    EXPECT_EQ(composed.refusal, row.refusal);
    EXPECT_EQ(composed.memoLine, row.memoLine);
    // Each refusal in the table must also have a text to show.
    EXPECT_FALSE(composeRefusalReason(composed.refusal).empty());
}

QuestionBlock typed(Memo memo, std::string hint, std::string answer) {
    return {"s.wav", std::move(memo), std::move(hint), Typed, std::move(answer), ""};
}

// Memo and hint are fixed and valid, so a refusal can come only from the two choices.
QuestionBlock choice(std::string answer, std::string other) {
    return {"s.wav", {"text"}, "hint", Choice, std::move(answer), std::move(other)};
}

// These blocks would read back as something else. An empty second memo line gives "one//", where
// the second slash becomes text. A choice with an empty answer gives "/c", which reads as typed
// "c". The typed answer "//" would need "///", which reads as a choice. A NUL counts as a line
// break because it ends the text when a file is read.
INSTANTIATE_TEST_SUITE_P(
    Blocks, ComposeRefuses,
    testing::Values(
        RefusalRow{typed({"one", "a/b"}, "", "x"), ComposeRefusal::SlashInMemoLine, 1},
        RefusalRow{typed({"a/b"}, "", "x"), ComposeRefusal::SlashInMemoLine, 0},
        RefusalRow{typed({"/a"}, "", "x"), ComposeRefusal::SlashInMemoLine, 0},
        RefusalRow{typed({"one", ""}, "", "x"), ComposeRefusal::EmptyMemoLine, 1},
        RefusalRow{typed({}, "a/b", "x"), ComposeRefusal::SlashInHint, -1},
        RefusalRow{typed({}, "/b", "x"), ComposeRefusal::SlashInHint, -1},
        RefusalRow{typed({"t"}, "h/i", "x"), ComposeRefusal::SlashInHint, -1},
        RefusalRow{typed({"t"}, "", "a/b"), ComposeRefusal::SlashInAnswer, -1},
        RefusalRow{typed({"t"}, "", "//"), ComposeRefusal::SlashInAnswer, -1},
        RefusalRow{choice("a/b", "c"), ComposeRefusal::SlashInAnswer, -1},
        RefusalRow{choice("a", "b/c"), ComposeRefusal::SlashInOtherChoice, -1},
        RefusalRow{choice("", "c"), ComposeRefusal::EmptyChoice, -1},
        RefusalRow{QuestionBlock{"s", {}, "", Typed, "a", "b"},
                   ComposeRefusal::OtherChoiceWhenTyped, -1},
        RefusalRow{QuestionBlock{"s\nt", {}, "", Typed, "a", ""}, ComposeRefusal::LineBreak, -1},
        RefusalRow{typed({"t\r"}, "", "a"), ComposeRefusal::LineBreak, 0},
        RefusalRow{choice("a", std::string("b\0c", 3)), ComposeRefusal::LineBreak, -1}));

TEST(ComposeBlock, WritesOneCanonicalForm) {
    // Only for blocks that composeBlock accepts, since it dereferences the optional unchecked.
    const auto lines = [](const QuestionBlock& block) { return *composeBlock(block).lines; };
    EXPECT_EQ(lines(choice("a newspaper", "a magazine")),
              (BlockLines{"s.wav", "text/hint", "a newspaper/a magazine"}));
    EXPECT_EQ(lines(typed({}, "all hint", "green")), (BlockLines{"s.wav", "all hint", "green"}));
    // In "/b//h" the first slash ends the empty memo line, the second ends "b" and the third
    // belongs to the hint. The typed answer "/x" gets a slash in front, so that its own slash is
    // read as text.
    EXPECT_EQ(lines(typed({"", "b"}, "/h", "/x")), (BlockLines{"s.wav", "/b//h", "//x"}));
    // Of the four slashes the first ends an empty part, the second is the answer, the third
    // separates and the fourth belongs to "/o".
    EXPECT_EQ(lines(choice("/", "/o")), (BlockLines{"s.wav", "text/hint", "////o"}));
}

// Every string of up to `length` bytes over a few letters that matter to the slash rule.
std::vector<std::string> allStrings(std::string_view letters, int length) {
    std::vector<std::string> out{""};
    std::vector<std::string> last{""};
    // Each round lengthens the strings of the round before by one letter. Two letters give 1 + 2 +
    // 4 + 8 = 15 strings up to length 3, and 127 up to length 6.
    for (int n = 1; n <= length; ++n) {
        std::vector<std::string> next;
        for (const std::string& s : last) {
            for (const char c : letters) next.push_back(s + c);
        }
        out.insert(out.end(), next.begin(), next.end());
        // Moved only after its strings were copied to the result.
        last = std::move(next);
    }
    return out;
}

// Reading is many-to-one, so the round trip holds on blocks: whatever three lines say,
// composing what they mean and reading it again says the same.
TEST(BlockRoundTrip, AnyLinesMeanWhatTheirCanonicalFormMeans) {
    // 127 strings for each of two lines make 16129 pairs; a greater length multiplies the work
    // quickly.
    const std::vector<std::string> lines = allStrings("a/", 6);
    for (const std::string& question : lines) {
        for (const std::string& answer : lines) {
            const QuestionBlock block = parseBlock("s", question, answer);
            const ComposedBlock composed = composeBlock(block);
            // A block that came from parsing must never be refused. Stopping here also keeps the
            // empty optional from being used below.
            ASSERT_TRUE(composed.lines) << '"' << question << "\" \"" << answer << '"';
            EXPECT_EQ(parseBlock(composed.lines->sound, composed.lines->question,
                                 composed.lines->answer),
                      block)
                << '"' << question << "\" \"" << answer << '"';
        }
    }
}

TEST(BlockRoundTrip, EveryAcceptedBlockReadsBackTheSame) {
    // Five texts of 15 strings each and two modes make 1518750 blocks, so one more letter of
    // length would cost a great deal.
    const std::vector<std::string> texts = allStrings("a/", 3);
    int accepted = 0;
    for (const std::string& m1 : texts) {
        for (const std::string& m2 : texts) {
            for (const std::string& hint : texts) {
                for (const std::string& answer : texts) {
                    for (const std::string& other : texts) {
                        for (const AnswerMode mode : {Choice, Typed}) {
                            const QuestionBlock block{"s", {m1, m2}, hint, mode, answer, other};
                            const ComposedBlock composed = composeBlock(block);
                            // Refused blocks have no lines to read back.
                            if (!composed.lines) continue;
                            ++accepted;
                            ASSERT_EQ(parseBlock(composed.lines->sound, composed.lines->question,
                                                 composed.lines->answer),
                                      block);
                        }
                    }
                }
            }
        }
    }
    // If composeBlock refused everything, the loop would check nothing and still pass.
    EXPECT_GT(accepted, 0);
}

TEST(QuizHeader, ReadsTheIntroductionLikeAQuestionTextAndKeepsTheSizeLine) {
    const QuizHeader header = parseHeader("Unit 3", "Listen and choose./Press LISTEN.", " 14/x");
    EXPECT_EQ(header.title, "Unit 3");
    EXPECT_EQ(header.introduction, Memo{"Listen and choose."});
    EXPECT_EQ(header.introductionHint, "Press LISTEN.");
    // Kept as it stands, with its leading blank and the "/x", so that writing the header back does
    // not change the line.
    EXPECT_EQ(header.fontSizeLine, " 14/x");
    const ComposedHeader composed = composeHeader(header);
    ASSERT_TRUE(composed.lines);
    EXPECT_EQ(*composed.lines, (BlockLines{"Unit 3", "Listen and choose./Press LISTEN.", " 14/x"}));

    QuizHeader bad = header;
    bad.introductionHint = "a/b";
    EXPECT_EQ(composeHeader(bad).refusal, ComposeRefusal::SlashInHint);
    // Starts again from the good header, so that the title is the only fault and the refusal can
    // be put down to it.
    bad = header;
    bad.title = "two\nlines";
    EXPECT_EQ(composeHeader(bad).refusal, ComposeRefusal::LineBreak);
}

}  // namespace
}  // namespace sorvane
