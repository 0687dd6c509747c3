// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Showing the answer and the hint, switching auto-advance, and jumping by number.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quiz/PlatformError.h"
#include "tests/run/RunHarness.h"

namespace sorvane::testing {
namespace {

using fakes::numberedQuiz;
using fakes::sampleQuiz;

// Drives a run through the fake window, mostly by the learner's presses and menu choices, then
// compares the memo text, the buttons and the counters. Rows of parameters cover the memo layouts
// and the typed numbers; single tests cover how these actions affect the score. Each test gets a
// fresh fixture and opens its own quiz. The order of steps matters: opening a quiz switches
// auto-advance on, so a test that has to stay on an answered question chooses MODE1 first, and a
// jump needs an earlier NEXT.
struct RevealRow {
    const char* name;
    std::string questionText;
    std::vector<Control> presses;
    std::string memo;
};

// GoogleTest finds this by argument-dependent lookup and shows the row's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const RevealRow& row, std::ostream* out) { *out << row.name; }

// RunTest is already a GoogleTest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class Reveal : public RunTest, public ::testing::WithParamInterface<RevealRow> {};

TEST_P(Reveal, PutsAnswerAndHintWhereTheMemoRuleSays) {
    const RevealRow& row = GetParam();
    open({"T", "I", "10", "q.wav", row.questionText, "right/wrong"});
    learner.press(Control::BtNext);
    const std::string verdict = window.text(Control::Label2);
    for (Control c : row.presses) {
        ASSERT_TRUE(learner.press(c)) << controlName(c);
        // Each aid works once per question: its own press disables it.
        EXPECT_FALSE(window.isEnabled(c)) << controlName(c);
    }
    EXPECT_EQ(window.text(Control::Label1), row.memo);
    // Revealing neither judges nor closes the question.
    EXPECT_EQ(window.text(Control::Label2), verdict);
    // The choice button still showing means the question is still open for an answer.
    EXPECT_TRUE(window.isVisible(Control::BitBtn1));
    EXPECT_EQ(run.CorrectCount, 0);
    EXPECT_TRUE(feedback.played().empty());
}

// The answer goes in as a line break plus its text, so after "Q.\r\n" an empty line stands between
// them. The hint adapts to how the memo ends: after "Q.\r\n" it becomes "hint\r\n", after "right"
// it becomes "\r\nhint". A question text without a slash leaves the memo empty and serves whole as
// the hint. Row names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Rows, Reveal,
    ::testing::Values(
        RevealRow{"answerAfterOneEmptyLine", "Q./hint", {Control::BitBtn4}, "Q.\r\n\r\nright"},
        RevealRow{"answerOnEmptyMemo", "no slash", {Control::BitBtn4}, "\r\nright"},
        RevealRow{"hint", "Q./hint", {Control::BtHint}, "Q.\r\nhint\r\n"},
        RevealRow{"emptyHint", "Q./", {Control::BtHint}, "Q.\r\n ? ? ?\r\n"},
        RevealRow{"hintBelowAnswer",
                  "Q./hint",
                  {Control::BitBtn4, Control::BtHint},
                  "Q.\r\n\r\nright\r\nhint"},
        RevealRow{"answerBelowHint",
                  "Q./hint",
                  {Control::BtHint, Control::BitBtn4},
                  "Q.\r\nhint\r\n\r\nright"},
        RevealRow{"wholeTextHintOnEmptyMemo",
                  "no slash",
                  {Control::BitBtn4, Control::BtHint},
                  "\r\nright\r\nno slash"}),
    [](const auto& info) { return std::string(info.param.name); });

// Auto-advance is on after opening, so the right answer both counts and steps to question 2, where
// the aids are checked.
TEST_F(RunTest, AnAnswerAfterRevealingStillCounts) {
    open(numberedQuiz(2));
    learner.press(Control::BtNext);
    learner.press(Control::BitBtn4);
    learner.press(Control::BtHint);
    learner.press(rightButton());
    EXPECT_EQ(run.CorrectCount, 1);
    // The next question opens both aids again.
    EXPECT_TRUE(window.isEnabled(Control::BitBtn4));
    EXPECT_TRUE(window.isEnabled(Control::BtHint));
}

struct AfterEndRow {
    const char* name;
    Control press;
    std::string added;
};

void PrintTo(const AfterEndRow& row, std::ostream* out) { *out << row.name; }

// The result line has no line break at its end, unlike a question, so the same rule leaves no
// empty line here.
class RevealAfterTheEnd : public RunTest, public ::testing::WithParamInterface<AfterEndRow> {};

TEST_P(RevealAfterTheEnd, WritesDirectlyBelowTheResult) {
    open(numberedQuiz(1));
    learner.press(Control::BtNext);
    learner.press(rightButton());  // auto-advance ends the run
    ASSERT_EQ(window.text(Control::Label1), "終了  正解率 100 ％");
    ASSERT_TRUE(learner.press(GetParam().press));
    EXPECT_EQ(window.text(Control::Label1), "終了  正解率 100 ％\r\n" + GetParam().added);
}

INSTANTIATE_TEST_SUITE_P(Rows, RevealAfterTheEnd,
                         ::testing::Values(AfterEndRow{"answer", Control::BitBtn4, "right 1"},
                                           AfterEndRow{"hint", Control::BtHint, "hint 1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first half calls the handler directly, with no file open. It ends with auto-advance off, so
// the first menu choice after opening can only switch it off because opening switched it on.
TEST_F(RunTest, ModeTwiceRestoresFlagAndCheck) {
    // Before any file auto-advance is off.
    EXPECT_FALSE(run.ModeFlag);
    EXPECT_FALSE(window.modeChecked());
    run.MODE1Click();
    EXPECT_TRUE(run.ModeFlag);
    EXPECT_TRUE(window.modeChecked());
    run.MODE1Click();
    EXPECT_FALSE(run.ModeFlag);
    EXPECT_FALSE(window.modeChecked());

    open(sampleQuiz());
    learner.choose(MenuItem::MODE1);
    EXPECT_FALSE(run.ModeFlag);
    EXPECT_FALSE(window.modeChecked());
    learner.choose(MenuItem::MODE1);
    EXPECT_TRUE(run.ModeFlag);
    EXPECT_TRUE(window.modeChecked());
}

TEST_F(RunTest, TheNumberBoxOpensClosesAndKeepsItsText) {
    open(numberedQuiz(3));
    ASSERT_TRUE(learner.choose(MenuItem::number1));
    EXPECT_TRUE(window.isVisible(Control::Edit2));
    EXPECT_TRUE(window.isVisible(Control::SpeedButton2));
    EXPECT_EQ(window.focus(), Control::Edit2);
    // Closing the box from the menu keeps the text, whereas a successful jump empties it.
    window.setText(Control::Edit2, "2");
    learner.choose(MenuItem::number1);
    EXPECT_FALSE(window.isVisible(Control::Edit2));
    EXPECT_FALSE(window.isVisible(Control::SpeedButton2));
    learner.choose(MenuItem::number1);
    EXPECT_EQ(window.text(Control::Edit2), "2");
}

// Position is the index of the line before the question's block, 3n - 1: question 3 gives 8,
// question 10 gives 29 and 0 gives -1, the introduction. That leaves -2 free as the mark for a
// refused jump.
struct JumpRow {
    const char* name;
    std::string typed;
    int position;  // -2: the jump does nothing
    std::string memo;
};

void PrintTo(const JumpRow& row, std::ostream* out) { *out << row.name; }

class Jump : public RunTest, public ::testing::WithParamInterface<JumpRow> {};

TEST_P(Jump, ShowsTheQuestionOrDoesNothing) {
    const JumpRow& row = GetParam();
    open(numberedQuiz(10));
    // Switches auto-advance off, so the right answer leaves the run on question 1 with one
    // question asked and one correct.
    learner.choose(MenuItem::MODE1);
    learner.press(Control::BtNext);
    learner.press(rightButton());
    // Uses up the answer button before the jump, so the check below can tell that a jump does not
    // enable it again.
    learner.press(Control::BitBtn4);
    learner.choose(MenuItem::number1);
    window.setText(Control::Edit2, row.typed);
    player.clearCalls();
    // Taken after the typing and the clearing of calls, so that only the press itself can make a
    // difference.
    const std::string before = snapshot();

    ASSERT_TRUE(learner.press(Control::SpeedButton2));

    if (row.position == -2) {
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(window.isVisible(Control::Edit2));
        EXPECT_EQ(window.text(Control::Edit2), row.typed);
        return;
    }
    EXPECT_EQ(run.Position, row.position);
    EXPECT_EQ(window.text(Control::Label1), row.memo);
    EXPECT_EQ(window.text(Control::Edit2), "");
    EXPECT_FALSE(window.isVisible(Control::Edit2));
    EXPECT_FALSE(window.isVisible(Control::SpeedButton2));
    // Nothing else of the run moves, and nothing plays.
    EXPECT_EQ(run.QuestionNumber, 1);
    EXPECT_EQ(run.CorrectCount, 1);
    EXPECT_FALSE(window.isEnabled(Control::BitBtn4));
    EXPECT_EQ(window.text(Control::Label2), "正解");
    EXPECT_TRUE(player.calls().empty());
}

// The text is read as atol reads it: leading spaces are skipped and reading stops at the first
// non-digit, so " 3rd" gives 3, while "" and "abc" give 0. With ten questions, 11 is the first
// number refused.
INSTANTIATE_TEST_SUITE_P(Rows, Jump,
                         ::testing::Values(JumpRow{"aboveTheTotal", "99", -2, ""},
                                           JumpRow{"justAboveTheTotal", "11", -2, ""},
                                           JumpRow{"negative", "-1", -2, ""},
                                           JumpRow{"lastQuestion", "10", 29, "Question 10.\r\n"},
                                           JumpRow{"third", "3", 8, "Question 3.\r\n"},
                                           JumpRow{"atolRule", " 3rd", 8, "Question 3.\r\n"},
                                           JumpRow{"zeroIsTheIntroduction", "0", -1, "Intro.\r\n"},
                                           JumpRow{"emptyBox", "", -1, "Intro.\r\n"},
                                           JumpRow{"noDigits", "abc", -1, "Intro.\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// NEXT has not been pressed since the window was created, so LISTEN is still disabled and even a
// valid number is ignored.
TEST_F(RunTest, NoJumpWhileListenIsDisabled) {
    open(numberedQuiz(10));
    learner.choose(MenuItem::number1);
    window.setText(Control::Edit2, "3");
    const std::string before = snapshot();
    learner.press(Control::SpeedButton2);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(RunTest, NextAfterAJumpToTheLastQuestionEndsTheRun) {
    open(numberedQuiz(10));
    // With auto-advance on, the right answer at the last question would end the run by itself,
    // before NEXT is pressed.
    learner.choose(MenuItem::MODE1);
    learner.press(Control::BtNext);
    learner.press(Control::BtNext);
    learner.choose(MenuItem::number1);
    window.setText(Control::Edit2, "10");
    learner.press(Control::SpeedButton2);
    ASSERT_EQ(run.Position, 29);
    learner.press(rightButton());
    EXPECT_EQ(run.CorrectCount, 1);
    learner.press(Control::BtNext);
    // One correct over the two questions NEXT stepped to.
    EXPECT_EQ(window.text(Control::Label1), "終了  正解率 50 ％");
}

// The NEXT in the first quiz is what lets the jump work in the second. The jump does not count as
// a question asked, so the run ends with one correct out of zero, which shows as 0 percent.
TEST_F(RunTest, AJumpStraightAfterOpenEndsWithZeroPercent) {
    open(numberedQuiz(10), "a.txt");
    learner.press(Control::BtNext);
    open(numberedQuiz(10), "b.txt");  // LISTEN stays enabled, QuestionNumber is 0
    learner.choose(MenuItem::number1);
    window.setText(Control::Edit2, "10");
    learner.press(Control::SpeedButton2);
    learner.press(rightButton());  // right, and auto-advance ends the run
    EXPECT_EQ(window.text(Control::Label1), "終了  正解率 0 ％");
}

}  // namespace
}  // namespace sorvane::testing
