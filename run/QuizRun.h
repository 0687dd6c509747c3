// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "quiz/LineStore.h"
#include "run/Memo.h"

namespace sorvane {

class Controls;
enum class Control;
class FeedbackSound;
class QuestionPlayer;
class RandomSource;

// One pass of the learner through the open quiz file: the run fields and every run
// operation, each named after the handler of the control that triggers it. Errors from
// the platform (PlatformError) escape to the caller, which shows them. The run calls
// down only: setting a control's text runs no handler of its own.
class QuizRun {
public:
    // `player` is MediaPlayer1, `feedback` plays "seikai.wav" and "gotou.wav", `random`
    // draws the button order and the shuffle.
    QuizRun(Controls& controls, QuestionPlayer& player, FeedbackSound& feedback,
            RandomSource& random);

    // Window creation: empty line store, random source seeded with `now`, the clock's
    // whole seconds since 1970.
    void FormCreate(std::time_t now);
    // The window is closing: the line store is gone. The caller sends no handler after
    // this; a handler that was waiting (the open dialog, a feedback sound, opening a
    // question sound) stops when the wait ends.
    void FormClose();
    bool isClosed() const { return closed_; }

    void BtHirakuClick();      // OPEN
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

    // Run fields, public like a form's fields so tests and the window can read them.
    LineStore Lines;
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

    Controls& controls_;
    QuestionPlayer& player_;
    FeedbackSound& feedback_;
    RandomSource& random_;
    Memo memo_;
    bool closed_ = false;
};

}  // namespace sorvane
