// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "quiz/LineStore.h"
#include "run/Memo.h"
#include "run/MissedQuestions.h"

namespace sorvane {

class Controls;
enum class Control;
class FeedbackSound;
class QuestionPlayer;
class RandomSource;

// One pass of the learner through the open quiz file: the run fields and every run
// operation, each named after the handler of the control that triggers it. Errors from
// the platform (PlatformError; a quiz file OPEN refuses, QuizOpenError) escape to the
// caller, which shows them. The run calls down only: setting a control's text runs no
// handler of its own.
class QuizRun {
public:
    // `player` is MediaPlayer1, `feedback` plays "seikai.wav" and "gotou.wav", `random`
    // draws the button order and the shuffle.
    QuizRun(Controls& controls, QuestionPlayer& player, FeedbackSound& feedback,
            RandomSource& random);

    // Window creation: empty line store, random source seeded with `now`, the clock's
    // whole seconds since 1970.
    void FormCreate(std::time_t now);
    // The window is closing: the line store is released. Called between handlers, never
    // during one; the caller sends no handler after it.
    void FormClose();

    void BtHirakuClick();      // OPEN
    // OPEN's steps after the dialog, for `path` (absolute: the dialog's choice, or a file
    // named on the command line).
    void OpenFile(const std::string& path);
    void ShowQuestion();       // puts the block at Position on the screen
    void BtKikuClick();        // LISTEN
    void BtNextClick();        // NEXT
    void BitBtn1Click();       // answer button 1
    void BitBtn2Click();       // answer button 2
    void Edit1Change();        // typed answer
    void BitBtn4Click();       // SHOW ANS
    void BtHintClick();        // SHOW HINT
    void Random1Click();       // RANDOM
    void MODE1Click();         // MODE
    void number1Click();       // number box shown or hidden
    void SpeedButton2Click();  // jump to the number in Edit2
    void RetryMissed1Click();  // RETRY MISSED: a second round of the questions missed

    // Run fields, public like a form's fields so tests and the window can read them.
    LineStore Lines;
    // The line before the current block: -1 at the introduction (and at a run's end),
    // 3n - 1 while question n is shown.
    std::int32_t Position = 0;
    std::int32_t ChoiceSwap = 0;
    std::int32_t QuestionTotal = 0;
    std::int32_t CorrectCount = 0;
    std::int32_t QuestionNumber = 0;
    std::string QuizFileName;
    std::string SoundFileName;
    std::string Distractor;
    std::string Answer;
    std::string Hint;
    std::string Piece;
    bool ModeFlag = false;  // auto-advance: NEXT follows every answer

    // Second rounds. Missed: what NEXT showed in this run and what was answered correctly.
    // MissedAtEnd: the questions missed in a run that has just ended, which RETRY MISSED
    // offers until the next run starts. SecondRound: Lines hold such a round's questions.
    MissedQuestions Missed;
    std::vector<int> MissedAtEnd;
    bool SecondRound = false;

    const Memo& memo() const { return memo_; }

private:
    // The memo's text goes to Label1 once per step that changed it, not once per line.
    void showMemo();
    void showCounter(Control counter, std::int32_t number);
    void setVerdict(bool correct);
    void playFeedback(bool correct);
    void answerByButton(Control button);
    bool hasLine(std::int64_t index) const;
    // Hands SoundFileName to the question player: file name, open, play.
    void playQuestionSound();
    // Sets MissedAtEnd and enables RETRY MISSED exactly while it holds a question.
    void offerRetry(std::vector<int> blocks);

    Controls& controls_;
    QuestionPlayer& player_;
    FeedbackSound& feedback_;
    RandomSource& random_;
    Memo memo_;
    // The introduction is on screen: LISTEN and SHOW ANS have nothing to give.
    bool introductionShown_ = false;
};

}  // namespace sorvane
