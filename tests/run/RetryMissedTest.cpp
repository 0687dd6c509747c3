// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A second round of the questions a run missed: which come back and in what order, how
// the round starts and ends, and when RETRY MISSED can be chosen at all.
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/run/RunHarness.h"

namespace sorvane::testing {
namespace {

using fakes::numberedQuiz;

// A quiz of numbered blocks ("q<k>.wav", "Question <k>./hint <k>") with these answer lines.
std::vector<std::string> quizWithAnswers(const std::vector<std::string>& answers) {
    std::vector<std::string> lines = {"Title", "Intro./intro hint", "14"};
    for (std::size_t k = 1; k <= answers.size(); ++k) {
        const std::string n = std::to_string(k);
        lines.push_back("q" + n + ".wav");
        lines.push_back("Question " + n + "./hint " + n);
        lines.push_back(answers[k - 1]);
    }
    return lines;
}

// The header and then blocks `numbers` (1-based) of `quiz`, whole.
std::vector<std::string> headerAndBlocks(const std::vector<std::string>& quiz,
                                         const std::vector<int>& numbers) {
    std::vector<std::string> lines(quiz.begin(), quiz.begin() + 3);
    for (const int k : numbers) {
        const auto first = quiz.begin() + 3 * k;
        lines.insert(lines.end(), first, first + 3);
    }
    return lines;
}

enum class Act {
    Next,
    Right,    // the right button, or the answer typed
    Wrong,    // the other button, or a text that is not the answer
    Type,     // `text` typed into the box
    Jump,     // `text` into the number box, then "num"
    ModeOff,  // MODE: auto-advance off
    Random,   // RANDOM, its first draws from `numbers`
    Retry,    // RETRY MISSED
};

struct Step {
    Act act;
    std::string text = {};
    std::vector<std::int32_t> numbers = {};
};

struct RetryRow {
    const char* name;
    std::vector<std::string> quiz;
    std::vector<Step> steps;  // ends with the end of a run
    std::vector<int> back;    // the blocks that come back, in order; empty: nothing offered
};

void PrintTo(const RetryRow& row, std::ostream* out) { *out << row.name; }

class RetryMissed : public RunTest, public ::testing::WithParamInterface<RetryRow> {
protected:
    // Whether the step reached a handler, as the learner's action must.
    bool act(const Step& step) {
        const bool typed = window.isVisible(Control::Edit1);
        switch (step.act) {
            case Act::Next:
                return learner.press(Control::BtNext);
            case Act::Right:
                return typed ? learner.type(run.Answer) : learner.press(rightButton());
            case Act::Wrong:
                return typed ? learner.type(run.Answer + "?") : learner.press(wrongButton());
            case Act::Type:
                return learner.type(step.text);
            case Act::Jump:
                if (!window.isVisible(Control::Edit2)) {
                    learner.choose(MenuItem::number1);
                }
                window.setText(Control::Edit2, step.text);
                // A jump that is refused leaves the box open.
                return learner.press(Control::SpeedButton2) && !window.isVisible(Control::Edit2);
            case Act::ModeOff:
                return learner.choose(MenuItem::MODE1) && !run.ModeFlag;
            case Act::Random:
                for (const std::int32_t number : step.numbers) {
                    random.queue(number);
                }
                return learner.choose(MenuItem::Random1);
            case Act::Retry:
                return learner.choose(MenuItem::RetryMissed1);
        }
        return false;
    }
};

const Step kNext{Act::Next};
const Step kRight{Act::Right};
const Step kWrong{Act::Wrong};
const Step kRetry{Act::Retry};
const Step kModeOff{Act::ModeOff};

TEST_P(RetryMissed, BringsBackTheQuestionsMissedInTheOrderFirstShown) {
    const RetryRow& row = GetParam();
    open(row.quiz);
    for (std::size_t i = 0; i < row.steps.size(); ++i) {
        ASSERT_TRUE(act(row.steps[i])) << "step " << i;
    }
    ASSERT_TRUE(run.memo().text().starts_with("終了  正解率 ")) << run.memo().text();

    EXPECT_EQ(window.menuEnabled(MenuItem::RetryMissed1), !row.back.empty());
    if (row.back.empty()) {
        const std::string before = snapshot();
        EXPECT_FALSE(learner.choose(MenuItem::RetryMissed1));
        EXPECT_EQ(snapshot(), before);
        return;
    }
    ASSERT_TRUE(learner.choose(MenuItem::RetryMissed1));
    // Whole blocks of the file, whatever order RANDOM or earlier rounds left the lines in.
    EXPECT_EQ(lines(), headerAndBlocks(row.quiz, row.back));
    EXPECT_EQ(run.QuestionTotal, static_cast<int>(row.back.size()));
    EXPECT_TRUE(run.SecondRound);
    EXPECT_FALSE(window.menuEnabled(MenuItem::RetryMissed1));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RetryMissed,
    ::testing::Values(
        RetryRow{"RightWrongRightSkipped",
                 numberedQuiz(4),
                 {kNext, kRight, kWrong, kRight, kNext},
                 {2, 4}},
        RetryRow{"AllRight", numberedQuiz(3), {kNext, kRight, kRight, kRight}, {}},
        // Question 3 is jumped over; question 4, reached by the jump, was not shown by
        // NEXT; question 2 was left by the jump without an answer.
        RetryRow{"JumpedOverQuestionsAreNotMissed",
                 numberedQuiz(5),
                 {kNext, kRight, {Act::Jump, "4"}, kRight, kWrong},
                 {2, 5}},
        RetryRow{"AMissAnsweredRightAfterAJumpBackIsNotMissed",
                 numberedQuiz(3),
                 {kNext, kWrong, {Act::Jump, "1"}, kRight, kRight, kWrong},
                 {3}},
        RetryRow{"AutoAdvanceOff",
                 numberedQuiz(3),
                 {kModeOff, kNext, kWrong, kNext, kRight, kNext, kNext},
                 {1, 3}},
        // A typed text that never matched, and one NEXT cleared, are both misses.
        RetryRow{"TypedUnderAutoAdvance",
                 quizWithAnswers({"green", "blue", "red"}),
                 {kNext, {Act::Type, "gre"}, kRight, {Act::Type, "x"}, kNext, kNext},
                 {2, 3}},
        // NEXT's clearing of the box answers question 1; under auto-advance that answer's
        // NEXT shows question 2, which the pressed NEXT then leaves unanswered.
        RetryRow{"EmptyTypedAnswerUnderAutoAdvance",
                 quizWithAnswers({"", "", "a/b"}),
                 {kNext, {Act::Type, "x"}, kNext, kRight},
                 {2}},
        // With nothing typed NEXT judges nothing: question 2 is left unanswered.
        RetryRow{"EmptyTypedAnswerWithoutAutoAdvance",
                 quizWithAnswers({"", "", "a/b"}),
                 {kModeOff, kNext, {Act::Type, "x"}, kNext, kNext, kRight, kNext},
                 {2}},
        RetryRow{"ASecondRoundWithMissesOfItsOwn",
                 numberedQuiz(4),
                 {kNext, kWrong, kRight, kWrong, kWrong, kRetry, kNext, kRight, kWrong, kRight},
                 {3}},
        // RANDOM in the second round puts 4 before 2; both are missed again.
        RetryRow{"ASecondRoundAfterRandom",
                 numberedQuiz(4),
                 {kNext,
                  kRight,
                  kWrong,
                  kRight,
                  kWrong,
                  kRetry,
                  {Act::Random, "", {1}},
                  kNext,
                  kWrong,
                  kWrong},
                 {4, 2}},
        // RANDOM starts the run afresh: the miss before it is forgotten. Draws 0, 0, 0
        // move blocks 1, 2, 3 to the end in turn: file order again.
        RetryRow{"RandomInMidRunStartsAfresh",
                 numberedQuiz(3),
                 {kNext, kWrong, {Act::Random, "", {0, 0, 0}}, kNext, kRight, kRight, kRight},
                 {}},
        // RANDOM shuffles the whole blocks only: the extra line stays after them.
        RetryRow{"RandomWithALineAfterTheLastBlock",
                 numberedQuiz(3, 1),
                 {{Act::Random, "", {0, 0, 0}}, kNext, kWrong, kRight, kWrong},
                 {1, 3}},
        // Two RANDOMs with the extra line: 2 then 1, each whole, both missed.
        RetryRow{"RandomTwiceWithALineAfterTheLastBlock",
                 numberedQuiz(2, 1),
                 {{Act::Random, "", {1, 0}}, {Act::Random, "", {0, 0}}, kNext, kWrong, kWrong},
                 {2, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

class SecondRound : public RunTest {
protected:
    // Opens four questions and misses 2 and 4: the run has ended, RETRY MISSED offered.
    void endARunMissingTwoAndFour() {
        open(numberedQuiz(4));
        ASSERT_TRUE(learner.press(Control::BtNext));
        for (const bool right : {true, false, true, false}) {
            ASSERT_TRUE(learner.press(right ? rightButton() : wrongButton()));
        }
        ASSERT_EQ(window.text(Control::Label1), "終了  正解率 50 ％");
        ASSERT_TRUE(window.menuEnabled(MenuItem::RetryMissed1));
    }
};

TEST_F(SecondRound, StartsAtTheIntroductionWithItsOwnCountsAndWritesNothing) {
    endARunMissingTwoAndFour();
    std::set<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
        files.insert(entry.path());
    }
    const auto quizTime = std::filesystem::last_write_time(folder.path() / "quiz.txt");
    player.clearCalls();
    feedback.clear();

    ASSERT_TRUE(learner.choose(MenuItem::RetryMissed1));

    EXPECT_EQ(window.text(Control::Label1),
              "間違えた問題をもう一度: 2 問 / Missed questions again: 2\r\nIntro.\r\n");
    EXPECT_EQ(run.Hint, "intro hint");
    EXPECT_EQ(run.Position, -1);
    EXPECT_EQ(run.QuestionTotal, 2);
    EXPECT_EQ(run.QuestionNumber, 0);
    EXPECT_EQ(run.CorrectCount, 0);
    EXPECT_EQ(window.text(Control::Lmonsu), "  全 2 問");
    EXPECT_EQ(window.text(Control::LCount), "  第 0 問");
    EXPECT_EQ(window.text(Control::LSei), "正解 0 問");
    EXPECT_EQ(window.text(Control::Form1), " Quenvale  「Title」");
    EXPECT_EQ(window.focus(), Control::BtNext);
    EXPECT_TRUE(window.isEnabled(Control::BtNext));
    EXPECT_FALSE(window.isEnabled(Control::BtKiku));
    EXPECT_TRUE(run.ModeFlag);
    EXPECT_TRUE(player.calls().empty());
    EXPECT_TRUE(feedback.played().empty());

    // Nothing written: the folder holds what it held, the quiz file untouched.
    std::set<std::filesystem::path> after;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
        after.insert(entry.path());
    }
    EXPECT_EQ(after, files);
    EXPECT_EQ(std::filesystem::last_write_time(folder.path() / "quiz.txt"), quizTime);
}

TEST_F(SecondRound, EndsWithItsOwnPercentageAndNextStartsItAgain) {
    endARunMissingTwoAndFour();
    ASSERT_TRUE(learner.choose(MenuItem::RetryMissed1));

    ASSERT_TRUE(learner.press(Control::BtNext));
    EXPECT_EQ(window.text(Control::Label1), "Question 2.\r\n");
    EXPECT_EQ(window.text(Control::LCount), "  第 1 問");
    EXPECT_EQ(player.playing(), "q2.wav");
    ASSERT_TRUE(learner.press(rightButton()));
    EXPECT_EQ(window.text(Control::Label1), "Question 4.\r\n");
    EXPECT_EQ(window.text(Control::LCount), "  第 2 問");
    ASSERT_TRUE(learner.press(wrongButton()));
    EXPECT_EQ(window.text(Control::Label1), "終了  正解率 50 ％");
    EXPECT_EQ(window.text(Control::LSei), "正解 1 問");
    EXPECT_EQ(window.text(Control::Lmonsu), "  全 2 問");
    EXPECT_TRUE(window.menuEnabled(MenuItem::RetryMissed1));
    EXPECT_EQ(run.MissedAtEnd, std::vector<int>{3});  // block 3: question 4

    // NEXT goes round the second round again, from its first question.
    ASSERT_TRUE(learner.press(Control::BtNext));
    EXPECT_EQ(window.text(Control::Label1), "Question 2.\r\n");
    EXPECT_EQ(window.text(Control::LCount), "  第 1 問");
    EXPECT_EQ(run.QuestionTotal, 2);
    EXPECT_FALSE(window.menuEnabled(MenuItem::RetryMissed1));
}

TEST_F(SecondRound, StudyAidsWorkAsInAnyRun) {
    endARunMissingTwoAndFour();
    ASSERT_TRUE(learner.choose(MenuItem::RetryMissed1));
    ASSERT_TRUE(learner.choose(MenuItem::MODE1));
    EXPECT_FALSE(run.ModeFlag);
    ASSERT_TRUE(learner.press(Control::BtNext));
    ASSERT_TRUE(learner.press(Control::BitBtn4));
    ASSERT_TRUE(learner.press(Control::BtHint));
    EXPECT_EQ(window.text(Control::Label1), "Question 2.\r\n\r\nright 2\r\nhint 2");

    // The number box counts the round's questions: 2 is question 4 of the file, 3 is none.
    ASSERT_TRUE(learner.choose(MenuItem::number1));
    window.setText(Control::Edit2, "3");
    ASSERT_TRUE(learner.press(Control::SpeedButton2));
    EXPECT_TRUE(window.isVisible(Control::Edit2));
    window.setText(Control::Edit2, "2");
    ASSERT_TRUE(learner.press(Control::SpeedButton2));
    EXPECT_EQ(window.text(Control::Label1), "Question 4.\r\n");
    // A jump to 0 shows the round's introduction, still counting its questions.
    ASSERT_TRUE(learner.choose(MenuItem::number1));
    window.setText(Control::Edit2, "0");
    ASSERT_TRUE(learner.press(Control::SpeedButton2));
    EXPECT_EQ(window.text(Control::Label1),
              "間違えた問題をもう一度: 2 問 / Missed questions again: 2\r\nIntro.\r\n");
    EXPECT_EQ(run.QuestionNumber, 1);
}

TEST_F(SecondRound, OpenLeavesIt) {
    endARunMissingTwoAndFour();
    ASSERT_TRUE(learner.choose(MenuItem::RetryMissed1));
    open(numberedQuiz(3), "other.txt");
    EXPECT_FALSE(run.SecondRound);
    EXPECT_EQ(run.QuestionTotal, 3);
    EXPECT_EQ(lines(), numberedQuiz(3));
    EXPECT_EQ(window.text(Control::Label1), "Intro.\r\n");
    EXPECT_EQ(window.text(Control::Lmonsu), "  全 3 問");
}

TEST_F(RunTest, RetryMissedCanBeChosenOnlyAtTheEndOfARunWithMisses) {
    const auto offered = [this] { return window.menuEnabled(MenuItem::RetryMissed1); };
    EXPECT_FALSE(offered());  // the window was just created
    open(numberedQuiz(2));
    EXPECT_FALSE(offered());
    learner.press(Control::BtNext);
    learner.press(wrongButton());
    EXPECT_FALSE(offered());  // question 1 is missed, but the run goes on
    const std::string midRun = snapshot();
    EXPECT_FALSE(learner.choose(MenuItem::RetryMissed1));
    EXPECT_EQ(snapshot(), midRun);
    learner.press(wrongButton());
    ASSERT_TRUE(run.memo().text().starts_with("終了"));
    EXPECT_TRUE(offered());

    // What leaves the run ended keeps the offer.
    window.queueDialogAnswer(std::nullopt);
    learner.press(Control::BtHiraku);
    learner.choose(MenuItem::MODE1);
    learner.press(Control::BitBtn4);
    learner.press(Control::BtHint);
    EXPECT_TRUE(offered());

    // What starts a run withdraws it.
    learner.press(Control::BtNext);
    EXPECT_FALSE(offered());
    learner.press(wrongButton());
    learner.press(Control::BtNext);
    learner.press(wrongButton());
    learner.press(Control::BtNext);
    ASSERT_TRUE(offered());
    learner.choose(MenuItem::Random1);
    EXPECT_FALSE(offered());
    for (int i = 0; i < 2; ++i) {
        learner.press(Control::BtNext);
        learner.press(wrongButton());
    }
    learner.press(Control::BtNext);
    ASSERT_TRUE(offered());
    open(numberedQuiz(2), "again.txt");
    EXPECT_FALSE(offered());
}

}  // namespace
}  // namespace sorvane::testing
