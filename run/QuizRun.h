#pragma once

#include <cstdint>
#include <string>

#include "quiz/LineStore.h"
#include "run/Memo.h"

namespace sorvane {

class Controls;
enum class Control;
class FeedbackSound;

// One pass of the learner through the open quiz file: the run fields and every run
// operation, each named after the handler of the control that triggers it. Errors from
// the platform (PlatformError) escape to the caller, which shows them.
class QuizRun {
public:
    QuizRun(Controls& controls, FeedbackSound& feedback);

    // Window creation: empty line store, random generator seeded from the clock.
    void FormCreate();
    // The window is closing: the line store is gone and no handler does anything more.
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
    std::string ModeFlag;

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
    FeedbackSound& feedback_;
    Memo memo_;
    bool closed_ = false;
};

}  // namespace sorvane
