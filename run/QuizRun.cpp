// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "run/QuizRun.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "quiz/QuizOpenError.h"
#include "quiz/QuizRules.h"
#include "quiz/QuestionBlock.h"
#include "run/BlockShuffle.h"
#include "run/ControlTable.h"
#include "run/Controls.h"
#include "run/Random.h"
#include "run/Sound.h"

namespace sorvane {

namespace {

constexpr std::string_view kCorrectSound = "seikai.wav";
constexpr std::string_view kWrongSound = "gotou.wav";

std::string counterCaption(std::string_view prefix, std::int32_t number) {
    std::string caption(prefix);
    caption += std::to_string(number);
    caption += " 問";
    return caption;
}

// The line a second round's introduction starts with.
std::string secondRoundNote(std::int32_t questions) {
    const std::string n = std::to_string(questions);
    return "間違えた問題をもう一度: " + n + " 問 / Missed questions again: " + n;
}

// Puts the process back in the folder it was in unless told the change is wanted.
class DirectoryRestorer {
public:
    explicit DirectoryRestorer(std::filesystem::path previous) : previous_(std::move(previous)) {}
    DirectoryRestorer(const DirectoryRestorer&) = delete;
    DirectoryRestorer& operator=(const DirectoryRestorer&) = delete;
    ~DirectoryRestorer() {
        if (!keep_ && !previous_.empty()) {
            std::error_code ignored;
            std::filesystem::current_path(previous_, ignored);
        }
    }
    void keep() { keep_ = true; }

private:
    std::filesystem::path previous_;
    bool keep_ = false;
};

std::int64_t currentBlock(std::int32_t position) {
    return blockAtPosition(std::int64_t{position});
}

}  // namespace

QuizRun::QuizRun(Controls& controls, QuestionPlayer& player, FeedbackSound& feedback,
                 RandomSource& random)
    : controls_(controls), player_(player), feedback_(feedback), random_(random) {}

void QuizRun::FormCreate(std::time_t now) {
    Lines.Clear();
    // The memo starts with whatever the window's design put there.
    memo_.setText(controls_.text(Control::Label1));
    random_.seed(static_cast<std::uint32_t>(now));
    offerRetry({});
}

void QuizRun::FormClose() {
    LineStore released;
    Lines.swap(released);
}

bool QuizRun::hasLine(std::int64_t index) const { return index >= 0 && index < Lines.Count(); }

void QuizRun::showMemo() { controls_.setText(Control::Label1, memo_.text()); }

void QuizRun::showCounter(Control counter, std::int32_t number) {
    switch (counter) {
        case Control::Lmonsu:
            controls_.setText(counter, counterCaption("  全 ", number));
            break;
        case Control::LCount:
            controls_.setText(counter, counterCaption("  第 ", number));
            break;
        default:
            controls_.setText(counter, counterCaption("正解 ", number));
            break;
    }
}

void QuizRun::setVerdict(bool correct) {
    controls_.setFontColor(Control::Label2, correct ? Color::clRed : Color::clGreen);
    controls_.setText(Control::Label2, correct ? "正解" : "残念");
}

void QuizRun::playFeedback(bool correct) {
    feedback_.play(std::string(correct ? kCorrectSound : kWrongSound));
}

void QuizRun::offerRetry(std::vector<int> blocks) {
    MissedAtEnd = std::move(blocks);
    controls_.setMenuEnabled(MenuItem::RetryMissed1, !MissedAtEnd.empty());
}

void QuizRun::playQuestionSound() {
    player_.setFileName(SoundFileName);
    player_.Open();
    player_.Play();
}

void QuizRun::BtHirakuClick() {
    const std::optional<std::string> chosen = controls_.runOpenDialog();
    if (!chosen) {
        return;
    }
    OpenFile(*chosen);
}

void QuizRun::OpenFile(const std::string& path) {
    QuizFileName = path;

    // The chosen file's folder becomes the current directory, so that the sound files
    // beside the quiz are found by their bare names. A refused file changes nothing,
    // the directory included.
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path previous = fs::current_path(error);
    DirectoryRestorer restorer(error ? fs::path() : std::move(previous));
    const fs::path folder = fs::path(QuizFileName).parent_path();
    if (!folder.empty()) {
        fs::current_path(folder, error);
        if (error) {
            throw QuizOpenError::folderUnreachable(folder.string(), error);
        }
    }

    // Load into a scratch store first so that a refused file leaves the run untouched.
    LineStore loaded;
    LoadReport report;
    try {
        report = loaded.ReadFile(QuizFileName, LineStore::Utf8Evidence::FirstByte);
    } catch (const FileReadError& error) {
        throw QuizOpenError::unreadable(QuizFileName, error);
    }
    if (loaded.Count() < kHeaderLines) {
        throw QuizOpenError::tooShort(QuizFileName, report.start);
    }
    restorer.keep();
    Lines.swap(loaded);
    Missed.loaded(Lines.Count());
    SecondRound = false;
    offerRetry({});

    controls_.setFontColor(Control::Label1, Color::clBlack);
    controls_.setEnabled(Control::BtNext, true);
    ModeFlag = true;
    controls_.setModeChecked(true);
    QuestionTotal = questionTotal(Lines.Count());
    showCounter(Control::Lmonsu, QuestionTotal);
    CorrectCount = 0;
    showCounter(Control::LSei, CorrectCount);
    QuestionNumber = 0;
    showCounter(Control::LCount, QuestionNumber);
    Position = -1;
    controls_.setFocus(Control::BtNext);
    controls_.setText(Control::Form1, " Quenvale  「" + std::string(Lines.Get(kTitleLine)) + "」");
    controls_.setPopupEnabled(true);
    const long size = atolRule(Lines.Get(kFontSizeLine));
    if (isAppliedFontSize(size)) {
        const int points = static_cast<int>(size);
        controls_.setFontSize(Control::Label1, points);
        controls_.setFontSize(Control::BitBtn1, points);
        controls_.setFontSize(Control::BitBtn2, points);
    }
    ShowQuestion();
}

void QuizRun::ShowQuestion() {
    // Every caller keeps both lines inside the store; a block that is not there is left
    // unshown rather than read.
    const std::int64_t n = currentBlock(Position);
    if (!hasLine(questionLineOf(n)) || !hasLine(answerLineOf(n))) {
        return;
    }
    memo_.setText({});
    introductionShown_ = Position == -1;
    if (SecondRound && Position == -1) {
        memo_.addLine(secondRoundNote(QuestionTotal));
    }
    // At the introduction (Position -1) the block read is the header: the introduction
    // as the question text and the font size line as its answer line.
    const QuestionBlock block =
        parseBlock(Lines.Get(static_cast<int>(soundLineOf(n))),
                   Lines.Get(static_cast<int>(questionLineOf(n))),
                   Lines.Get(static_cast<int>(answerLineOf(n))));
    for (const std::string& line : block.memo) {
        memo_.addLine(line);
    }
    Piece = block.memo.empty() ? std::string() : block.memo.back();
    Hint = block.hint;
    showMemo();

    Answer = block.answer;
    // A typed answer's line is its tail alone, which the run keeps as the other choice too.
    Distractor = block.mode == AnswerMode::Typed ? block.answer : block.otherChoice;

    ChoiceSwap = random_.next() % 2;
    if (block.mode == AnswerMode::Typed) {
        controls_.setVisible(Control::BitBtn1, false);
        controls_.setVisible(Control::BitBtn2, false);
        controls_.setVisible(Control::Edit1, true);
        controls_.setEnabled(Control::Edit1, true);
    } else {
        controls_.setVisible(Control::BitBtn1, true);
        controls_.setVisible(Control::BitBtn2, true);
        controls_.setVisible(Control::Edit1, false);
        if (ChoiceSwap == 0) {
            controls_.setText(Control::BitBtn1, Distractor);
            controls_.setText(Control::BitBtn2, Answer);
        } else {
            controls_.setText(Control::BitBtn1, Answer);
            controls_.setText(Control::BitBtn2, Distractor);
        }
    }
    showCounter(Control::LCount, QuestionNumber);
    showCounter(Control::LSei, CorrectCount);
}

void QuizRun::BtKikuClick() {
    // The introduction has no sound: its first line is the title.
    if (introductionShown_) {
        return;
    }
    const std::int64_t sound = soundLineOf(currentBlock(Position));
    if (!hasLine(sound)) {
        return;
    }
    SoundFileName = Lines.Get(static_cast<int>(sound));
    playQuestionSound();
    const bool edit1 = controls_.isVisible(Control::Edit1);
    if (!edit1 && !controls_.isVisible(Control::BitBtn1)) {
        controls_.setFocus(Control::BtKiku);
    } else if (edit1) {
        controls_.setFocus(Control::Edit1);
    } else {
        controls_.setFocus(Control::BitBtn1);
    }
}

void QuizRun::BtNextClick() {
    // Emptying a non-empty box is a change like one typed: it is judged, and may count as
    // correct (an empty answer) and run a nested NEXT, before this NEXT goes on.
    if (!controls_.text(Control::Edit1).empty()) {
        controls_.setText(Control::Edit1, std::string());
        Edit1Change();
    }
    if (hasLine(answerLineOf(currentBlock(Position) + 1))) {
        Position += kBlockLines;
        QuestionNumber += 1;
        offerRetry({});
        Missed.shown(Position);
        ShowQuestion();
        controls_.setEnabled(Control::BitBtn4, true);
        controls_.setEnabled(Control::BtHint, true);
        controls_.setEnabled(Control::BtKiku, true);
        controls_.setFocus(Control::BtKiku);
        if (ModeFlag) {
            controls_.setFocus(controls_.isVisible(Control::Edit1) ? Control::Edit1
                                                                   : Control::BitBtn1);
        }
        controls_.setText(Control::Label2, "oo");
        SoundFileName = Lines.Get(static_cast<int>(soundLineOf(currentBlock(Position))));
        playQuestionSound();
        return;
    }

    // A run that never advanced has nothing to divide by: it scores 0.
    const std::int64_t percent =
        QuestionNumber == 0 ? 0 : std::int64_t{CorrectCount} * 100 / QuestionNumber;
    memo_.setText("終了  正解率 " + std::to_string(percent) + " ％");
    introductionShown_ = false;
    showMemo();
    showCounter(Control::LSei, CorrectCount);
    Position = -1;
    QuestionNumber = 0;
    CorrectCount = 0;
    controls_.setFocus(Control::BtNext);
    controls_.setText(Control::Label2, "ooo");
    controls_.setEnabled(Control::BtKiku, false);
    controls_.setVisible(Control::BitBtn1, false);
    controls_.setVisible(Control::BitBtn2, false);
    controls_.setVisible(Control::Edit1, false);
    offerRetry(Missed.missed());
    Missed.startRun();
}

void QuizRun::BitBtn1Click() { answerByButton(Control::BitBtn1); }

void QuizRun::BitBtn2Click() { answerByButton(Control::BitBtn2); }

void QuizRun::answerByButton(Control button) {
    const bool correct = controls_.text(button) == Answer;
    setVerdict(correct);
    // The verdict is on screen before the sound blocks.
    playFeedback(correct);
    if (correct) {
        CorrectCount += 1;
        Missed.answeredCorrectly(Position);
        showCounter(Control::LSei, CorrectCount);
    }
    // One answer per question.
    controls_.setVisible(Control::BitBtn1, false);
    controls_.setVisible(Control::BitBtn2, false);
    controls_.setFocus(Control::BtNext);
    if (ModeFlag) {
        BtNextClick();
    }
}

void QuizRun::Edit1Change() {
    if (controls_.text(Control::Edit1) != Answer) {
        setVerdict(false);
        return;
    }
    setVerdict(true);
    playFeedback(true);  // waits, as for a button answer
    CorrectCount += 1;
    Missed.answeredCorrectly(Position);
    showCounter(Control::LSei, CorrectCount);
    controls_.setFocus(Control::BtNext);
    controls_.setVisible(Control::Edit1, false);
    if (ModeFlag) {
        BtNextClick();
    }
}

void QuizRun::BitBtn4Click() {
    // The introduction has no answer: its answer line is the font size.
    if (introductionShown_) {
        return;
    }
    memo_.setText(memo_.text() + "\r\n" + Answer);
    showMemo();
    controls_.setEnabled(Control::BitBtn4, false);
}

void QuizRun::BtHintClick() {
    memo_.addLine(Hint.empty() ? std::string_view(" ? ? ?") : std::string_view(Hint));
    showMemo();
    controls_.setEnabled(Control::BtHint, false);
}

void QuizRun::Random1Click() {
    if (QuestionTotal > 0 && Lines.Count() >= blockStartLine(std::int64_t{QuestionTotal} + 1)) {
        const std::vector<int> order =
            shuffledLineOrder(Lines.Count(), QuestionTotal,
                              [this](int remaining) { return random_.next() % remaining; });
        Lines.Rearrange(order);
        Missed.rearranged(order);
    }
    Missed.startRun();
    offerRetry({});
    QuestionNumber = 0;
    CorrectCount = 0;
    Position = -1;
    ShowQuestion();
}

void QuizRun::MODE1Click() {
    ModeFlag = !ModeFlag;
    controls_.setModeChecked(ModeFlag);
}

void QuizRun::number1Click() {
    if (controls_.isVisible(Control::Edit2)) {
        controls_.setVisible(Control::Edit2, false);
        controls_.setVisible(Control::SpeedButton2, false);
    } else {
        controls_.setVisible(Control::Edit2, true);
        controls_.setVisible(Control::SpeedButton2, true);
        controls_.setFocus(Control::Edit2);
    }
}

void QuizRun::SpeedButton2Click() {
    const long number = atolRule(controls_.text(Control::Edit2));
    // A negative number names no question: like one above the total, it does nothing.
    if (number > QuestionTotal || number < 0 || !controls_.isEnabled(Control::BtKiku)) {
        return;
    }
    Position = static_cast<std::int32_t>(blockStartLine(number) - 1);
    ShowQuestion();
    controls_.setText(Control::Edit2, std::string());
    controls_.setVisible(Control::Edit2, false);
    controls_.setVisible(Control::SpeedButton2, false);
}

void QuizRun::RetryMissed1Click() {
    // Only at the end of a run with misses; the menu item is disabled at any other time.
    if (MissedAtEnd.empty()) {
        return;
    }
    LineStore round = Missed.secondRound(Lines, MissedAtEnd);
    Lines.swap(round);
    SecondRound = true;
    QuestionTotal = questionTotal(Lines.Count());
    showCounter(Control::Lmonsu, QuestionTotal);
    CorrectCount = 0;
    QuestionNumber = 0;
    Position = -1;
    offerRetry({});
    controls_.setFocus(Control::BtNext);
    ShowQuestion();
}

}  // namespace sorvane
