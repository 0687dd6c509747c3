// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A quiz made through the editor's document, saved, opened by the run and stepped
// through with NEXT: every question shows what the editor's form held.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quiz/QuestionBlock.h"
#include "quiz/QuizDocument.h"
#include "tests/run/RunHarness.h"

namespace sorvane::testing {
namespace {

// Carries quizzes from the editor's document through saved bytes to the run, and compares what the
// learner sees with the blocks that went in. Each parameter holds an encoding, a header and
// question blocks; the test builds a document from them, writes its bytes to a file and opens that
// through the run's dialog. The same blocks then serve as the expected values, so nothing is
// compared with the file's text.
struct EditedQuiz {
    const char* name;
    DocumentEncoding encoding;
    QuizHeader header;
    std::vector<QuestionBlock> questions;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EditedQuiz.
void PrintTo(const EditedQuiz& quiz, std::ostream* out) { *out << quiz.name; }

QuestionBlock choice(std::vector<std::string> memo, std::string hint, std::string answer,
                     std::string other) {
    return {"q.wav",           std::move(memo), std::move(hint), AnswerMode::Choice,
            std::move(answer), std::move(other)};
}

// A typed question has no second button, so its other choice stays empty.
QuestionBlock typed(std::vector<std::string> memo, std::string hint, std::string answer) {
    return {"q.wav", std::move(memo), std::move(hint), AnswerMode::Typed, std::move(answer), {}};
}

// Edge cases of the form: an empty first memo line, no memo line at all against one empty line, an
// empty hint, and answers starting with the slash that parts text from hint in a quiz's lines.
const std::vector<QuestionBlock> kQuestions = {
    choice({"What did the man buy?"}, "Something to read.", "a newspaper", "a magazine"),
    typed({"Write the missing word."}, "It is a colour.", "green"),
    choice({"", "Where?", "(twice)"}, "", "/at home", "at school"),
    typed({}, "no memo line", "/slash first"),
    typed({""}, "", "x"),
};

// In code page 932 the second byte of 表, ソ and 能 is 0x5C, the backslash, so handling the text byte
// by byte would damage them.
const std::vector<QuestionBlock> kJapanese = {
    choice({"表示する", "ソフト"}, "能力", "ポスト", "～髙①Ⅱ"),
    typed({"ｶﾀｶﾅ"}, "半角", "こたえ"),
};

class EditedQuizRun : public RunTest, public ::testing::WithParamInterface<EditedQuiz> {};

TEST_P(EditedQuizRun, ShowsWhatTheFormHeld) {
    const EditedQuiz& quiz = GetParam();
    QuizDocument document;
    // Set while the document is empty, so header and blocks are entered under the encoding they
    // are saved in.
    document.convertTo(quiz.encoding);
    ASSERT_FALSE(document.setHeader(quiz.header).refused());
    for (const QuestionBlock& block : quiz.questions) {
        // Inserting at the current count appends, which keeps the file in the order the loop below
        // expects.
        ASSERT_FALSE(document.insertQuestion(document.questionCount(), block).refused());
    }
    const SavedBytes saved = document.bytesToSave();
    ASSERT_TRUE(saved.ok());
    // Queued before the press, because the dialog is answered within it.
    window.queueDialogAnswer(folder.writeBytes("edited.txt", saved.bytes));
    ASSERT_TRUE(learner.press(Control::BtHiraku));
    ASSERT_EQ(run.QuestionTotal, static_cast<int>(quiz.questions.size()));

    for (const QuestionBlock& block : quiz.questions) {
        learner.press(Control::BtNext);
        SCOPED_TRACE("question " + std::to_string(run.QuestionNumber));
        std::string memo;
        // Every line gets its own line end: no lines give "", one empty line gives "\r\n".
        for (const std::string& line : block.memo) memo += line + "\r\n";
        EXPECT_EQ(run.memo().text(), memo);
        EXPECT_EQ(run.Hint, block.hint);
        EXPECT_EQ(run.Answer, block.answer);
        if (block.mode == AnswerMode::Typed) {
            EXPECT_TRUE(window.isVisible(Control::Edit1));
            EXPECT_FALSE(window.isVisible(Control::BitBtn1));
        } else {
            EXPECT_FALSE(window.isVisible(Control::Edit1));
            // The button order is drawn at random, so the texts are looked up by role, not by
            // fixed button.
            EXPECT_EQ(window.text(rightButton()), block.answer);
            EXPECT_EQ(window.text(wrongButton()), block.otherChoice);
        }
    }
}

// GoogleTest accepts only letters, digits and underscores in these names, and each must be unique.
INSTANTIATE_TEST_SUITE_P(
    Quizzes, EditedQuizRun,
    ::testing::Values(EditedQuiz{"AsciiInCodePage932",
                                 DocumentEncoding::Cp932,
                                 {"Unit 3", {"Listen and choose."}, "Press LISTEN.", "14"},
                                 kQuestions},
                      EditedQuiz{"JapaneseInCodePage932",
                                 DocumentEncoding::Cp932,
                                 {"聞き取り", {"よく聞いて"}, "ヒント", ""},
                                 kJapanese},
                      EditedQuiz{"JapaneseInUtf8",
                                 DocumentEncoding::Utf8Bom,
                                 {"聞き取り", {"よく聞いて"}, "ヒント", ""},
                                 kJapanese}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sorvane::testing
