// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Documents made through the editor's calls, saved, and read back by the player's own
// reading: every question is what the form held.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "PlayerReading.h"
#include "quiz/QuestionBlock.h"
#include "quiz/QuizDocument.h"
#include "quiz/QuizRules.h"

namespace sorvane {
namespace {

using test::choice;
using test::typed;

// Builds quizzes through the document's own calls, saves them, and compares what the player reads
// from the bytes with what went in. Each Made is one case: a header, its questions, the encoding
// the document is set to and the encoding the player should detect. The two encodings differ for
// plain ASCII, which is saved as code page 932 but detected as UTF-8. documents() supplies the
// cases, and the parameterised test takes each through insertion, moving, saving and reading.
struct Made {
    const char* name;
    QuizHeader header;
    std::vector<QuestionBlock> questions;
    DocumentEncoding encoding = DocumentEncoding::Cp932;
    QuizEncoding playerEncoding = QuizEncoding::ShiftJis;  // what the player should detect
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so a failure
// shows the case's name instead of a dump of the object's bytes.
void PrintTo(const Made& made, std::ostream* os) { *os << made.name; }

QuizHeader header(std::string title, std::vector<std::string> introduction, std::string hint,
                  std::string fontSize) {
    return {std::move(title), std::move(introduction), std::move(hint), std::move(fontSize)};
}

// Choice and typed questions alternate, starting with a choice: i = 0 gives q1.wav with "right 1"
// and "wrong 1", i = 1 gives q2.wav with the answer "word2". The number in each text makes a block
// that lands in the wrong place compare unequal.
std::vector<QuestionBlock> many(int count) {
    std::vector<QuestionBlock> blocks;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i + 1);
        blocks.push_back(i % 2 == 0 ? choice("q" + n + ".wav", {"Question " + n, "line 2"},
                                             "hint " + n, "right " + n, "wrong " + n)
                                    : typed("q" + n + ".wav", {"Type " + n}, "", "word" + n));
    }
    return blocks;
}

const QuizHeader kHeader = header("Unit 3", {"Listen and choose."}, "Press LISTEN.", "14");
const QuizHeader kJapaneseHeader =
    header("聞き取り 第3課", {"よく聞いて", "答えてください"}, "ヒント：もう一度", "");

// The edge values matter here: a memo with no lines and a memo with one empty line must come back
// as different things, and an answer may begin with a slash. The UTF-8 case holds é and an emoji,
// which code page 932 cannot carry.
std::vector<Made> documents() {
    return {
        {"choices",
         kHeader,
         {choice("q1.wav", {"What did the man buy?"}, "Something to read.", "a newspaper",
                 "a magazine"),
          choice("q2.wav", {"", "Where?", "(twice)"}, "", "/at home", "at school")},
         DocumentEncoding::Cp932,
         QuizEncoding::Utf8},
        {"typed",
         kHeader,
         {typed("q1.wav", {"Write the missing word."}, "It is a colour.", "green"),
          typed("q2.wav", {}, "no memo line", "/slash first"),
          typed("q3.wav", {""}, "empty first memo line", "")},
         DocumentEncoding::Cp932,
         QuizEncoding::Utf8},
        {"empty hint",
         kHeader,
         {choice("q1.wav", {"One", "Two"}, "", "yes", "no"),
          typed("q2.wav", {"Three"}, "", "four")},
         DocumentEncoding::Cp932,
         QuizEncoding::Utf8},
        {"introduction only",
         header("Only an introduction", {}, "nothing to answer", "9"),
         {},
         DocumentEncoding::Cp932,
         QuizEncoding::Utf8},
        {"one question", kHeader, many(1), DocumentEncoding::Cp932, QuizEncoding::Utf8},
        {"200 questions", kHeader, many(200), DocumentEncoding::Cp932, QuizEncoding::Utf8},
        {"Japanese in code page 932",
         kJapaneseHeader,
         {choice("音声／1.wav", {"表示する", "ソフト"}, "能力", "ポスト", "～髙①Ⅱ"),
          typed("q2.wav", {"ｶﾀｶﾅ"}, "半角", "こたえ")},
         DocumentEncoding::Cp932,
         QuizEncoding::ShiftJis},
        {"Japanese in UTF-8",
         kJapaneseHeader,
         {choice("音声.wav", {"表示する"}, "能力", "ポスト", "～髙①Ⅱ"),
          typed("q2.wav", {"ｶﾀｶﾅ"}, "é and 😀", "こたえ")},
         DocumentEncoding::Utf8Bom,
         QuizEncoding::Utf8},
    };
}

class WhatThePlayerSees : public testing::TestWithParam<Made> {};

TEST_P(WhatThePlayerSees, IsWhatTheDocumentHeld) {
    const Made& made = GetParam();
    QuizDocument document;
    document.convertTo(made.encoding);
    ASSERT_FALSE(document.setHeader(made.header).refused());
    // Added in a shuffled order and moved into place, as a teacher might.
    for (std::size_t i = 0; i < made.questions.size(); ++i) {
        // Inserting at 0 each time stacks the questions in reverse, so a, b, c stand as c, b, a.
        ASSERT_FALSE(document.insertQuestion(0, made.questions[i]).refused());
    }
    // Takes the last question to place i on each round: c, b, a becomes a, c, b and then a, b, c.
    // The final round moves the last question onto itself.
    for (int i = 0; i < document.questionCount(); ++i) {
        document.moveQuestion(document.questionCount() - 1, i);
    }

    const SavedBytes saved = document.bytesToSave();
    ASSERT_TRUE(saved.ok()) << saved.problems.front().text;
    const test::PlayerReading player = test::readAsPlayer(saved.bytes);
    EXPECT_EQ(player.report.encoding, made.playerEncoding);
    EXPECT_EQ(player.report.bom, made.encoding == DocumentEncoding::Utf8Bom);
    EXPECT_EQ(player.report.lf.count + player.report.cr.count, 0u);
    // Fatal on a mismatch, because the lines are indexed below. 200 questions make 3 + 3 * 200 =
    // 603 lines; the line end after the last one starts no further line.
    ASSERT_EQ(player.lines.size(), kHeaderLines + kBlockLines * made.questions.size());
    EXPECT_EQ(player.lines, document.playerLines());

    EXPECT_EQ(parseHeader(player.lines[kTitleLine], player.lines[kIntroductionLine],
                          player.lines[kFontSizeLine]),
              made.header);
    ASSERT_EQ(questionTotal(static_cast<int>(player.lines.size())),
              static_cast<int>(made.questions.size()));
    for (std::size_t i = 0; i < made.questions.size(); ++i) {
        // soundLineOf counts questions from 1, while the document and the vector count from 0.
        const auto base = static_cast<std::size_t>(soundLineOf(i + 1));
        EXPECT_EQ(parseBlock(player.lines[base], player.lines[base + 1], player.lines[base + 2]),
                  made.questions[i])
            << "question " << i;
        EXPECT_EQ(document.question(static_cast<int>(i)), made.questions[i]);
    }
}

// GoogleTest accepts letters, digits and underscores in these names, and they must stay distinct
// after the replacement.
INSTANTIATE_TEST_SUITE_P(Documents, WhatThePlayerSees, testing::ValuesIn(documents()),
                         [](const testing::TestParamInfo<Made>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace sorvane
