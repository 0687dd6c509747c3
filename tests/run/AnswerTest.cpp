// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Listening, answering and stepping through a quiz.
#include <algorithm>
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

// Plays whole quizzes through the controls and checks what the learner sees and hears. RunTest
// supplies the shared state: the learner presses, chooses and types, and the run, window, player
// and feedback show the effect. A typical test opens a quiz, may switch auto-advance off with
// MODE1, presses NEXT to reach a question and then answers. Recorded sounds and calls pile up, so
// tests clear them just before the step they look at. Position is -1 at the introduction and grows
// by three a question: 2, 5, 8.
struct ButtonRow {
    const char* name;
    int swap;
    bool pressRight;
    bool autoAdvance;
};

// Names the row in GoogleTest's output instead of dumping its bytes.
void PrintTo(const ButtonRow& row, std::ostream* out) { *out << row.name; }

// The leading colons are needed: inside sorvane::testing a plain testing would mean this
// namespace, not GoogleTest's. RunTest is already a fixture, so only the parameter interface is
// added.
class ButtonAnswer : public RunTest, public ::testing::WithParamInterface<ButtonRow> {};

TEST_P(ButtonAnswer, IsJudgedCountedAndStepsOnUnderAutoAdvance) {
    const ButtonRow& row = GetParam();
    open(numberedQuiz(3));
    // Auto-advance is on when a quiz opens, and MODE1 switches it off.
    if (!row.autoAdvance) {
        learner.choose(MenuItem::MODE1);
    }
    // NEXT draws the order of the two choices, so the draw has to be fixed before it is pressed.
    nextSwap(row.swap);
    learner.press(Control::BtNext);
    ASSERT_EQ(run.ChoiceSwap, row.swap);
    const Control pressed = row.pressRight ? rightButton() : wrongButton();
    // With swap 1 the right choice is on BitBtn1, with swap 0 on BitBtn2. For swap 0 and a wrong
    // press both comparisons are false, so they are equal and BitBtn1 is expected.
    EXPECT_EQ(pressed, (row.swap == 1) == row.pressRight ? Control::BitBtn1 : Control::BitBtn2);
    // Forgets the sound of question 1, so that only calls made after the answer are left.
    player.clearCalls();

    ASSERT_TRUE(learner.press(pressed));

    const std::string verdict = row.pressRight ? "正解" : "残念";
    const Color verdictColor = row.pressRight ? Color::clRed : Color::clGreen;
    ASSERT_EQ(feedback.played().size(), 1u);
    EXPECT_EQ(feedback.played()[0].fileName, row.pressRight ? "seikai.wav" : "gotou.wav");
    // The verdict stands before the sound starts.
    EXPECT_EQ(feedback.played()[0].verdictAtPlay, verdict);
    // The colour is taken at the moment of playing, because the step to the next question may
    // change the label afterwards.
    EXPECT_EQ(feedback.played()[0].verdictColorAtPlay, verdictColor);
    EXPECT_EQ(run.CorrectCount, row.pressRight ? 1 : 0);
    EXPECT_EQ(window.text(Control::LSei), row.pressRight ? "正解 1 問" : "正解 0 問");
    // Holds in both modes: auto-advance replaces the verdict's text with "oo" but leaves its
    // colour.
    EXPECT_EQ(window.color(Control::Label2), verdictColor);

    // With auto-advance the answer also does the work of NEXT: question 2 is up and its sound
    // plays. Without it the question stays, both buttons are hidden and the focus waits on NEXT.
    if (row.autoAdvance) {
        EXPECT_EQ(run.Position, 5);
        EXPECT_EQ(run.QuestionNumber, 2);
        EXPECT_EQ(window.text(Control::Label2), "oo");
        EXPECT_EQ(window.text(Control::LCount), "  第 2 問");
        EXPECT_TRUE(window.isVisible(Control::BitBtn1));
        EXPECT_EQ(window.focus(), Control::BitBtn1);
        EXPECT_EQ(player.played(), std::vector<std::string>{"q2.wav"});
    } else {
        EXPECT_EQ(run.Position, 2);
        EXPECT_EQ(window.text(Control::Label2), verdict);
        EXPECT_FALSE(window.isVisible(Control::BitBtn1));
        EXPECT_FALSE(window.isVisible(Control::BitBtn2));
        EXPECT_EQ(window.focus(), Control::BtNext);
        EXPECT_TRUE(player.calls().empty());
    }
}

// GoogleTest builds test names from the row names, so these must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Rows, ButtonAnswer,
                         ::testing::Values(ButtonRow{"rightOnButton2", 0, true, true},
                                           ButtonRow{"rightOnButton1", 1, true, true},
                                           ButtonRow{"wrongOnButton1", 0, false, true},
                                           ButtonRow{"wrongOnButton2", 1, false, true},
                                           ButtonRow{"rightWaiting", 0, true, false},
                                           ButtonRow{"rightWaitingSwapped", 1, true, false},
                                           ButtonRow{"wrongWaiting", 0, false, false},
                                           ButtonRow{"wrongWaitingSwapped", 1, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The answer is judged by the text of the choice and not by its side, so with "same/same" either
// button is right.
TEST_F(RunTest, IdenticalChoicesAreBothRight) {
    for (Control button : {Control::BitBtn1, Control::BitBtn2}) {
        SCOPED_TRACE(controlName(button));
        open({"T", "I", "10", "q.wav", "Q/h", "same/same"},
             std::string(controlName(button)) + ".txt");
        learner.press(Control::BtNext);
        learner.press(button);
        // The feedback of the first pass is still recorded, so the newest entry is the one to
        // check.
        EXPECT_EQ(feedback.played().back().verdictAtPlay, "正解");
        EXPECT_EQ(window.text(Control::LSei), "正解 1 問");
    }
}

struct TypedRow {
    const char* name;
    bool autoAdvance;
};

void PrintTo(const TypedRow& row, std::ostream* out) { *out << row.name; }

class TypedAnswer : public RunTest, public ::testing::WithParamInterface<TypedRow> {};

// Each change of the box is judged at once. An unfinished word shows the wrong verdict but makes
// no sound, leaves the count alone and keeps the box open, so the learner can go on typing. Only
// the full answer is final.
TEST_P(TypedAnswer, IsWrongUntilTheLastLetterThenRight) {
    open(sampleQuiz());
    if (!GetParam().autoAdvance) {
        learner.choose(MenuItem::MODE1);
    }
    // The first question is passed over unanswered. It still counts as asked, which is why one
    // right answer gives 50 percent at the end.
    learner.press(Control::BtNext);
    learner.press(Control::BtNext);
    ASSERT_EQ(run.Position, 5);
    ASSERT_TRUE(window.isVisible(Control::Edit1));
    ASSERT_EQ(run.Answer, "green");
    const int correctBefore = run.CorrectCount;
    feedback.clear();
    player.clearCalls();

    for (const char* typed : {"g", "gr", "gre", "gree"}) {
        SCOPED_TRACE(typed);
        ASSERT_TRUE(learner.type(typed));
        EXPECT_EQ(window.text(Control::Label2), "残念");
        EXPECT_EQ(window.color(Control::Label2), Color::clGreen);
        EXPECT_TRUE(feedback.played().empty());
        EXPECT_TRUE(window.isVisible(Control::Edit1));
    }
    // Four wrong verdicts in a row have not touched the count.
    EXPECT_EQ(run.CorrectCount, correctBefore);

    ASSERT_TRUE(learner.type("green"));
    ASSERT_EQ(feedback.names(), std::vector<std::string>{"seikai.wav"});
    EXPECT_EQ(feedback.played()[0].verdictAtPlay, "正解");
    EXPECT_EQ(feedback.played()[0].verdictColorAtPlay, Color::clRed);
    EXPECT_EQ(window.text(Control::LSei), "正解 " + std::to_string(correctBefore + 1) + " 問");
    EXPECT_FALSE(window.isVisible(Control::Edit1));

    if (GetParam().autoAdvance) {
        // The last question was answered: NEXT ends the run at once.
        EXPECT_EQ(window.text(Control::Label1), "終了  正解率 50 ％");
        EXPECT_EQ(window.text(Control::Label2), "ooo");
        // NEXT's clearing of the box judged the empty text wrong: that colour stays.
        EXPECT_EQ(window.color(Control::Label2), Color::clGreen);
    } else {
        EXPECT_EQ(window.text(Control::Label2), "正解");
        EXPECT_EQ(window.focus(), Control::BtNext);
        // While the run waits, the typed text stays in the hidden box. Clearing it is left to
        // NEXT.
        EXPECT_EQ(window.text(Control::Edit1), "green");
        EXPECT_EQ(run.Position, 5);
        EXPECT_TRUE(player.calls().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, TypedAnswer,
                         ::testing::Values(TypedRow{"autoAdvance", true},
                                           TypedRow{"waiting", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WaitingColorRow {
    const char* name;
    bool typedFirst;
    Color waitingColor;
};

void PrintTo(const WaitingColorRow& row, std::ostream* out) { *out << row.name; }

class WaitingColor : public RunTest, public ::testing::WithParamInterface<WaitingColorRow> {};

// Both answers are right, yet the colours differ. After a typed answer the move to question 2
// clears the box, and that change is judged wrong, so green remains. A button answer leaves the
// box untouched and the red of its verdict stands.
TEST_P(WaitingColor, KeepsTheColourOfTheLastVerdict) {
    // An answer line with a slash offers two buttons, and one without a slash asks for typing.
    const std::string first = GetParam().typedFirst ? "typed" : "right/wrong";
    open({"T", "I", "10", "a.wav", "A/h", first, "b.wav", "B/h", "x/y"});
    learner.press(Control::BtNext);
    if (GetParam().typedFirst) {
        learner.type("typed");
    } else {
        learner.press(rightButton());
    }
    EXPECT_EQ(run.Position, 5);
    EXPECT_EQ(window.text(Control::Label2), "oo");
    EXPECT_EQ(window.color(Control::Label2), GetParam().waitingColor);
    EXPECT_EQ(window.focus(), Control::BitBtn1);
}

INSTANTIATE_TEST_SUITE_P(Rows, WaitingColor,
                         ::testing::Values(WaitingColorRow{"afterTyped", true, Color::clGreen},
                                           WaitingColorRow{"afterButton", false, Color::clRed}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ScoreRow {
    const char* name;
    int questions;
    std::vector<bool> answers;  // one per question, by button, auto-advance on
    std::string result;
};

void PrintTo(const ScoreRow& row, std::ostream* out) { *out << row.name; }

class Score : public RunTest, public ::testing::WithParamInterface<ScoreRow> {};

// The result is right answers times 100 divided by questions, cut off and not rounded: 2 of 3 is
// 200 / 3 = 66, and 7 of 9 is 700 / 9 = 77. Rounding would give 67 and 78.
TEST_P(Score, IsTheTruncatedPercentage) {
    const ScoreRow& row = GetParam();
    open(numberedQuiz(row.questions));
    learner.press(Control::BtNext);
    for (std::size_t i = 0; i < row.answers.size(); ++i) {
        SCOPED_TRACE(i);
        // Guards the next press: answer i belongs to the question at 3 * i + 2, so 2, 5, 8. If a
        // step went wrong, the remaining answers would land on other questions.
        ASSERT_EQ(run.Position, 3 * static_cast<int>(i) + 2);
        learner.press(row.answers[i] ? rightButton() : wrongButton());
    }
    const int right = static_cast<int>(std::count(row.answers.begin(), row.answers.end(), true));
    EXPECT_EQ(window.text(Control::Label1), row.result);
    EXPECT_EQ(window.text(Control::LSei), "正解 " + std::to_string(right) + " 問");
    // The end keeps the last question number on show.
    EXPECT_EQ(window.text(Control::LCount), "  第 " + std::to_string(row.questions) + " 問");
    // The counters are already reset for another run while the labels above still show the
    // finished one. Code that needs the score after this point cannot take it from the run.
    EXPECT_EQ(run.Position, -1);
    EXPECT_EQ(run.QuestionNumber, 0);
    EXPECT_EQ(run.CorrectCount, 0);
    EXPECT_EQ(window.text(Control::Label2), "ooo");
    EXPECT_EQ(window.focus(), Control::BtNext);
    // At the end LISTEN is disabled, whereas SHOW ANS and SHOW HINT stay usable.
    EXPECT_FALSE(window.isEnabled(Control::BtKiku));
    for (Control c : {Control::BitBtn1, Control::BitBtn2, Control::Edit1}) {
        SCOPED_TRACE(controlName(c));
        EXPECT_FALSE(window.isVisible(c));
    }
    EXPECT_TRUE(window.isEnabled(Control::BitBtn4));
    EXPECT_TRUE(window.isEnabled(Control::BtHint));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Score,
    ::testing::Values(ScoreRow{"twoOfThree", 3, {true, false, true}, "終了  正解率 66 ％"},
                      ScoreRow{"sevenOfNine",
                               9,
                               {true, true, false, true, true, true, false, true, true},
                               "終了  正解率 77 ％"},
                      ScoreRow{"none", 2, {false, false}, "終了  正解率 0 ％"},
                      ScoreRow{"all", 1, {true}, "終了  正解率 100 ％"}),
    [](const auto& info) { return std::string(info.param.name); });

// The introduction can be answered too. Its answer raises the count of right answers but not the
// number of questions, so three right out of two gives 300 / 2 = 150 percent.
TEST_F(RunTest, ACorrectIntroductionCountsButNotAsAQuestion) {
    open(numberedQuiz(2));  // the introduction's answer is the font-size line, "14"
    learner.type("14");
    ASSERT_EQ(run.QuestionNumber, 1);
    learner.press(rightButton());
    learner.press(rightButton());
    EXPECT_EQ(window.text(Control::Label1), "終了  正解率 150 ％");
}

// One answer is right and no question was asked, so the percentage would divide by zero. The
// result is fixed at 0, while the label still counts the right answer.
TEST_F(RunTest, EndingARunThatNeverAdvancedScoresZero) {
    open({"Only a header", "Intro", "14"});
    learner.type("14");  // right, and auto-advance ends the run with no question asked
    EXPECT_EQ(window.text(Control::Label1), "終了  正解率 0 ％");
    EXPECT_EQ(window.text(Control::LSei), "正解 1 問");
    EXPECT_EQ(window.text(Control::Label2), "ooo");
}

// The parameter is the number of lines left over after the last whole question.
class TrailingLines : public RunTest, public ::testing::WithParamInterface<int> {};

TEST_P(TrailingLines, AreNotAQuestion) {
    open(numberedQuiz(2, GetParam()));
    learner.choose(MenuItem::MODE1);
    learner.press(Control::BtNext);
    learner.press(Control::BtNext);
    EXPECT_EQ(run.Position, 5);
    EXPECT_EQ(window.text(Control::Label1), "Question 2.\r\n");
    // One or two leftover lines do not fill a block of three, so the third NEXT must end the run
    // and not show a question made of them.
    learner.press(Control::BtNext);
    EXPECT_EQ(window.text(Control::Label1), "終了  正解率 0 ％");
    // Another NEXT starts over from question 1.
    learner.press(Control::BtNext);
    EXPECT_EQ(run.Position, 2);
    EXPECT_EQ(run.QuestionNumber, 1);
}

// Three leftover lines would be a question of their own, so 2 is the largest value that fits this
// test.
INSTANTIATE_TEST_SUITE_P(Rows, TrailingLines, ::testing::Values(0, 1, 2));

// NEXT clears the box, and here the empty text is the right answer. That change is judged first:
// the sound plays, the count rises and auto-advance moves on to question 2. Then the NEXT that was
// pressed carries on and moves to question 3. Position therefore goes from 2 over 5 to 8 with a
// single press.
TEST_F(RunTest, NextClearingATypedBoxAnswersAnEmptyAnswerAndAdvancesTwice) {
    open({"T", "I", "10", "a.wav", "Type nothing/h", "", "b.wav", "B/h", "x/y", "c.wav", "C/h",
          "x/y"});
    learner.press(Control::BtNext);
    ASSERT_EQ(run.Position, 2);
    ASSERT_TRUE(window.isVisible(Control::Edit1));
    learner.type("abc");
    EXPECT_EQ(window.text(Control::Label2), "残念");
    player.clearCalls();

    learner.press(Control::BtNext);

    EXPECT_EQ(feedback.names(), std::vector<std::string>{"seikai.wav"});
    EXPECT_EQ(run.CorrectCount, 1);
    EXPECT_EQ(run.Position, 8);
    EXPECT_EQ(run.QuestionNumber, 3);
    // Both sounds in this order show that question 2 was really started on the way, not skipped.
    EXPECT_EQ(player.played(), (std::vector<std::string>{"b.wav", "c.wav"}));
}

// Only a change is judged: NEXT past an empty answer left untouched counts nothing.
TEST_F(RunTest, NextWithAnEmptyBoxJudgesNothing) {
    open({"T", "I", "10", "a.wav", "Type nothing/h", "", "b.wav", "B/h", "x/y"});
    learner.press(Control::BtNext);
    ASSERT_TRUE(window.isVisible(Control::Edit1));
    ASSERT_EQ(window.text(Control::Edit1), "");

    learner.press(Control::BtNext);

    EXPECT_TRUE(feedback.played().empty());
    EXPECT_EQ(run.CorrectCount, 0);
    EXPECT_EQ(run.Position, 5);
    EXPECT_EQ(run.QuestionNumber, 2);
}

TEST_F(RunTest, ClearingTheBoxAnswersAnEmptyAnswer) {
    open({"T", "I", "10", "a.wav", "Type nothing/h", "", "b.wav", "B/h", "x/y"});
    // With auto-advance on, question 2 would replace the verdict before it could be checked.
    learner.choose(MenuItem::MODE1);
    learner.press(Control::BtNext);
    learner.type("x");
    // Emptying the box is a change like any other, so it is judged against the empty answer and
    // closes the question.
    learner.type("");
    EXPECT_EQ(window.text(Control::Label2), "正解");
    EXPECT_EQ(run.CorrectCount, 1);
    EXPECT_FALSE(window.isVisible(Control::Edit1));
    EXPECT_EQ(window.focus(), Control::BtNext);
}

// The sound is opened last, after the position, the text, the buttons and the focus are set. An
// exception there leaves a question that can be answered, with LISTEN enabled for another try.
TEST_F(RunTest, ASoundThatWillNotOpenStopsNextAfterTheQuestionIsUp) {
    open(numberedQuiz(2));
    player.failToOpen("q1.wav", "q1.wav を開けません");
    EXPECT_THROW(learner.press(Control::BtNext), PlatformError);

    EXPECT_EQ(run.Position, 2);
    EXPECT_EQ(run.QuestionNumber, 1);
    EXPECT_EQ(window.text(Control::Label1), "Question 1.\r\n");
    for (Control c : {Control::BitBtn4, Control::BtHint, Control::BtKiku}) {
        SCOPED_TRACE(controlName(c));
        EXPECT_TRUE(window.isEnabled(c));
    }
    EXPECT_EQ(window.focus(), Control::BitBtn1);
    EXPECT_EQ(window.text(Control::Label2), "oo");
    // The name is kept though the file did not open, since LISTEN needs it for the next attempt.
    EXPECT_EQ(run.SoundFileName, "q1.wav");
    EXPECT_EQ(player.openFile(), "");

    // LISTEN tries again, and fails again, leaving the focus alone.
    window.setFocus(Control::BitBtn2);
    EXPECT_THROW(learner.press(Control::BtKiku), PlatformError);
    // LISTEN moves the focus only once the sound plays, so the failed attempt leaves it on
    // BitBtn2.
    EXPECT_EQ(window.focus(), Control::BitBtn2);

    player.clearFailures();
    player.clearCalls();
    learner.press(Control::BtKiku);
    // The retry goes through all three steps again and relies on nothing left from the failed
    // attempt.
    EXPECT_EQ(player.calls(),
              (std::vector<std::string>{"setFileName q1.wav", "Open q1.wav", "Play q1.wav"}));
    EXPECT_EQ(player.playing(), "q1.wav");
    EXPECT_EQ(window.focus(), Control::BitBtn1);
}

// There is no shortcut for a sound that is already open: each press sets the name, opens and
// plays, so it starts from the beginning.
TEST_F(RunTest, ListenTwiceOpensTheSoundAgain) {
    open(numberedQuiz(1));
    learner.press(Control::BtNext);
    player.clearCalls();
    learner.press(Control::BtKiku);
    learner.press(Control::BtKiku);
    const std::vector<std::string> once = {"setFileName q1.wav", "Open q1.wav", "Play q1.wav"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(player.calls(), twice);
}

struct ListenFocusRow {
    const char* name;
    std::string answerLine;
    bool answered;
    Control focus;
};

void PrintTo(const ListenFocusRow& row, std::ostream* out) { *out << row.name; }

class ListenFocus : public RunTest, public ::testing::WithParamInterface<ListenFocusRow> {};

TEST_P(ListenFocus, GoesToTheOpenAnswerControl) {
    open({"T", "I", "10", "q.wav", "Q/h", GetParam().answerLine});
    // Without this, answering the only question would end the run, and LISTEN would be disabled.
    learner.choose(MenuItem::MODE1);
    learner.press(Control::BtNext);
    if (GetParam().answered) {
        // Right or wrong makes no difference here, as either verdict hides both buttons.
        learner.press(Control::BitBtn1);
    }
    // Puts the focus elsewhere first, so that the change can only come from LISTEN. With no answer
    // control open, the focus ends on LISTEN itself.
    window.setFocus(Control::BtNext);
    learner.press(Control::BtKiku);
    EXPECT_EQ(window.focus(), GetParam().focus);
}

INSTANTIATE_TEST_SUITE_P(Rows, ListenFocus,
                         ::testing::Values(ListenFocusRow{"choice", "a/b", false, Control::BitBtn1},
                                           ListenFocusRow{"typed", "abc", false, Control::Edit1},
                                           ListenFocusRow{"answered", "a/b", true,
                                                          Control::BtKiku}),
                         [](const auto& info) { return std::string(info.param.name); });

// Mid-run, LISTEN and SHOW ANS stay enabled when the introduction comes back. The
// introduction has no sound (its first line is the title) and no answer (its answer line
// is the font size): there both do nothing. SHOW HINT shows its hint as for a question.
enum class BackToIntroduction { OpenAgain, Random, JumpToZero };

// JumpToZero leaves the switch and takes the return at the end, so the function has a result on
// all paths. With no default label, a compiler can warn when a new value is not handled.
std::string nameOf(BackToIntroduction way) {
    switch (way) {
        case BackToIntroduction::OpenAgain:
            return "OpenAgain";
        case BackToIntroduction::Random:
            return "Random";
        case BackToIntroduction::JumpToZero:
            break;
    }
    return "JumpToZero";
}

void PrintTo(BackToIntroduction way, std::ostream* out) { *out << nameOf(way); }

class AtTheIntroduction : public RunTest,
                          public ::testing::WithParamInterface<BackToIntroduction> {};

// Three ways lead back to the introduction, and the checks after the switch are the same for each.
TEST_P(AtTheIntroduction, ListenAndShowAnswerDoNothingAndTheHintShows) {
    open(sampleQuiz(), "a.txt");
    // A question must come up first, since that is what enables LISTEN and SHOW ANS.
    learner.press(Control::BtNext);
    switch (GetParam()) {
        case BackToIntroduction::OpenAgain:
            open(sampleQuiz(), "b.txt");
            break;
        case BackToIntroduction::Random:
            random.queue({0, 0});  // file order again
            learner.choose(MenuItem::Random1);
            break;
        case BackToIntroduction::JumpToZero:
            learner.choose(MenuItem::number1);
            // Questions count from 1, so jumping to 0 means the introduction.
            window.setText(Control::Edit2, "0");
            learner.press(Control::SpeedButton2);
            break;
    }
    ASSERT_EQ(run.Position, -1);
    const std::string introduction = "Listen and choose.\r\n";
    ASSERT_EQ(window.text(Control::Label1), introduction);
    player.clearCalls();

    EXPECT_TRUE(learner.press(Control::BtKiku));
    EXPECT_TRUE(learner.press(Control::BitBtn4));
    EXPECT_TRUE(player.calls().empty()) << ::testing::PrintToString(player.calls());
    EXPECT_EQ(window.text(Control::Label1), introduction);
    // The two buttons stay enabled, so doing nothing here is not the same as being switched off.
    EXPECT_TRUE(window.isEnabled(Control::BtKiku));
    EXPECT_TRUE(window.isEnabled(Control::BitBtn4));

    EXPECT_TRUE(learner.press(Control::BtHint));
    // The hint goes below the text already shown, with its own line break after it.
    EXPECT_EQ(window.text(Control::Label1), introduction + "Press LISTEN to hear it again.\r\n");

    // The first question is a question again.
    learner.press(Control::BtNext);
    learner.press(Control::BitBtn4);
    EXPECT_EQ(window.text(Control::Label1), "What did the man buy?\r\n\r\na newspaper");
    EXPECT_EQ(player.playing(), "q1.wav");
}

INSTANTIATE_TEST_SUITE_P(Ways, AtTheIntroduction,
                         ::testing::Values(BackToIntroduction::OpenAgain,
                                           BackToIntroduction::Random,
                                           BackToIntroduction::JumpToZero),
                         [](const auto& info) { return nameOf(info.param); });

// At a run's end the memo holds the score, not the introduction: SHOW ANS still adds the
// last question's answer there.
TEST_F(RunTest, ShowAnswerAtTheEndStillShowsTheLastAnswer) {
    open(sampleQuiz());
    learner.choose(MenuItem::MODE1);  // auto-advance off
    learner.press(Control::BtNext);
    learner.press(Control::BtNext);
    learner.press(Control::BtNext);
    ASSERT_EQ(window.text(Control::Label1), "終了  正解率 0 ％");
    ASSERT_TRUE(learner.press(Control::BitBtn4));
    // SHOW ANS adds a line break and then the answer. The score has no line break of its own, so
    // the answer stands directly below it. A question's text already ends in one, which gives an
    // empty line in between.
    EXPECT_EQ(window.text(Control::Label1), "終了  正解率 0 ％\r\ngreen");
}

// Starting a question opens its own sound in place of the previous one. The end of a run has no
// sound to open and makes no call to the player, so q2.wav plays on.
TEST_F(RunTest, NextCutsOffTheQuestionSoundButTheEndLeavesItPlaying) {
    open(numberedQuiz(2));
    learner.choose(MenuItem::MODE1);
    learner.press(Control::BtNext);
    EXPECT_EQ(player.playing(), "q1.wav");
    learner.press(Control::BtNext);
    EXPECT_EQ(player.playing(), "q2.wav");
    player.clearCalls();
    learner.press(Control::BtNext);
    EXPECT_TRUE(player.calls().empty());
    EXPECT_EQ(player.playing(), "q2.wav");
}

// With no file open there is no answer to match, so the press is judged wrong and both buttons
// disappear.
TEST_F(RunTest, AButtonBeforeAnyFileIsWrongAndNothingFollows) {
    learner.press(Control::BitBtn1);
    EXPECT_EQ(window.text(Control::Label2), "残念");
    EXPECT_EQ(feedback.names(), std::vector<std::string>{"gotou.wav"});
    EXPECT_FALSE(window.isVisible(Control::BitBtn1));
    EXPECT_FALSE(window.isVisible(Control::BitBtn2));
    // NEXT is still disabled: the focus request is refused.
    EXPECT_EQ(window.focus(), Control::BtHiraku);
    // Position stays 0, not the -1 of an opened quiz, and no question sound starts although
    // auto-advance is on.
    EXPECT_EQ(run.Position, 0);
    EXPECT_TRUE(player.calls().empty());
}

}  // namespace
}  // namespace sorvane::testing
