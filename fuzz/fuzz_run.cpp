// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// An arbitrary quiz file, then an arbitrary sequence of what a learner can do with the
// window (only controls that are visible and enabled; menu items only once the menu
// opens), against the fake window. After every step the run must still be coherent.
//
// Input: two bytes of quiz length, the quiz file, then one byte per action (some
// actions take a few more bytes as typed text).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "quiz/LineStore.h"
#include "quiz/PlatformError.h"
#include "quiz/QuestionBlock.h"
#include "quiz/QuizRules.h"
#include "quiz/RegularFile.h"
#include "run/ControlTable.h"
#include "run/QuizRun.h"
#include "run/Random.h"
#include "support/fakes/FakeControls.h"
#include "support/fakes/FakeSound.h"
#include "support/fakes/Learner.h"
#include "support/fakes/QuizFolder.h"

namespace {

using sorvane::Control;
using sorvane::fakes::FakeControls;

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// Reads the fuzzer's bytes front to back; zeros once they run out.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return pos_ >= size_; }
    uint8_t next() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::string take(size_t n) {
        n = std::min(n, size_ - std::min(pos_, size_));
        std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return s;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

std::string counter(std::string_view prefix, int number, std::string_view suffix) {
    return std::string(prefix) + std::to_string(number) + std::string(suffix);
}

struct Checker {
    const sorvane::QuizRun& run;
    const FakeControls& window;
    const sorvane::LineStore& file;  // the quiz file's lines, as OPEN loads them
    bool opened = false;
    bool ended = false;  // a run ended and no question has been shown since
    int lcountWrites = 0;

    void afterStep() {
        check(run.CorrectCount >= 0, "CorrectCount never negative");
        check(run.QuestionNumber >= 0, "QuestionNumber never negative");
        check(run.QuestionTotal >= 0, "QuestionTotal never negative");
        check(window.modeChecked() == run.ModeFlag, "MODE1's check follows ModeFlag");
        if (!opened) {
            return;
        }
        const int count = run.Lines.Count();
        check(count >= 3, "an open quiz has its header");
        check(run.QuestionTotal == sorvane::questionTotal(count), "QuestionTotal follows the line count");
        // ShowQuestion reads Position+2 and Position+3; NEXT and LISTEN Position+1.
        check(run.Position >= -1 && run.Position + 3 < count, "Position inside the store");

        const bool buttons1 = window.state(Control::BitBtn1).visible;
        const bool buttons2 = window.state(Control::BitBtn2).visible;
        const bool typing = window.state(Control::Edit1).visible;
        check(buttons1 == buttons2, "both answer buttons shown or both hidden");
        check(!(buttons1 && typing), "never both answer modes at once");

        check(window.text(Control::Lmonsu) == counter("  全 ", run.QuestionTotal, " 問"),
              "Lmonsu shows QuestionTotal");
        checkLinesAgainstTheFile(count);

        const int writes = window.textWrites(Control::LCount);
        const bool showed = writes != lcountWrites;
        lcountWrites = writes;
        const std::string memo = run.memo().text();
        if (run.Position == -1 && window.text(Control::Label2) == "ooo" &&
            memo.starts_with("終了  正解率 ")) {
            ended = true;
        } else if (showed) {
            ended = false;
        }
        if (showed && !ended) {
            checkShownBlock();
        }
        if (!ended) {
            check(window.text(Control::LCount) == counter("  第 ", run.QuestionNumber, " 問"),
                  "LCount shows QuestionNumber");
            check(window.text(Control::LSei) == counter("正解 ", run.CorrectCount, " 問"),
                  "LSei shows CorrectCount");
        }

        // RETRY MISSED is offered exactly at the end of a run with misses.
        const bool offered = window.menuEnabled(sorvane::MenuItem::RetryMissed1);
        check(offered == !run.MissedAtEnd.empty(), "RETRY MISSED enabled while misses wait");
        if (offered) {
            check(ended && run.Position == -1 && run.QuestionNumber == 0 && run.CorrectCount == 0 &&
                      memo.starts_with("終了  正解率 "),
                  "RETRY MISSED offered only at the end of a run");
            const std::set<int> distinct(run.MissedAtEnd.begin(), run.MissedAtEnd.end());
            check(distinct.size() == run.MissedAtEnd.size(), "each missed question once");
        }
    }

    // Every line stands where the run's book says it came from in the file; every block
    // is a whole block of the file, in order, through RANDOM and second rounds alike; a
    // second round's lines are the header and such blocks, each at most once.
    void checkLinesAgainstTheFile(int count) {
        const std::int64_t blocksEnd = sorvane::blockStartLine(
            std::int64_t{sorvane::questionTotal(file.Count())} + 1);
        for (int i = 0; i < count; ++i) {
            const std::int32_t from = run.Missed.fileLine(i);
            check(from >= 0 && from < file.Count() && run.Lines.Get(i) == file.Get(from),
                  "each line is the file line it is said to come from");
        }
        for (int i = 0; i < sorvane::kHeaderLines; ++i) {
            check(run.Missed.fileLine(i) == i, "the header stays first");
        }
        std::set<std::int32_t> blocks;
        for (int k = 1; k <= run.QuestionTotal; ++k) {
            const std::int32_t first = run.Missed.fileLine(sorvane::soundLineOf(k));
            check(first >= sorvane::kHeaderLines && first % sorvane::kBlockLines == 0 &&
                      first + 2 < blocksEnd,
                  "a question starts a block of the file");
            check(run.Missed.fileLine(sorvane::questionLineOf(k)) == first + 1 &&
                      run.Missed.fileLine(sorvane::answerLineOf(k)) == first + 2,
                  "a question is a whole block, in order");
            check(blocks.insert(first).second, "a block is asked at most once a round");
        }
        if (run.SecondRound) {
            check(count == sorvane::blockStartLine(run.QuestionTotal + 1),
                  "a second round holds whole blocks only");
        }
    }

    // What a question shown puts in the run is the file's block, read the one way.
    void checkShownBlock() {
        const std::int64_t n = sorvane::blockAtPosition(std::int64_t{run.Position});
        if (n < 1) {
            return;
        }
        const auto fileLineOf = [this](std::int64_t index) {
            return file.Get(run.Missed.fileLine(static_cast<int>(index)));
        };
        const sorvane::QuestionBlock block = sorvane::parseBlock(
            fileLineOf(sorvane::soundLineOf(n)), fileLineOf(sorvane::questionLineOf(n)),
            fileLineOf(sorvane::answerLineOf(n)));
        check(run.Answer == block.answer, "the answer is the block's");
        check(run.Hint == block.hint, "the hint is the block's");
        check(run.Piece == (block.memo.empty() ? std::string() : block.memo.back()),
              "Piece is the block's last memo line");
        if (block.mode == sorvane::AnswerMode::Choice) {
            check(run.Distractor == block.otherChoice, "the other choice is the block's");
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path home = std::filesystem::current_path();
    Bytes in(data, size);
    const size_t quizLength =
        static_cast<size_t>(in.next()) | (static_cast<size_t>(in.next()) << 8);
    const std::string quiz = in.take(quizLength);

    sorvane::fakes::QuizFolder folder;
    const std::string quizPath = folder.writeBytes("quiz.txt", quiz);
    const std::string missingPath = (folder.path() / "missing.txt").string();

    FakeControls window;
    sorvane::fakes::FakePlayer player;
    sorvane::fakes::FakeFeedback feedback;
    sorvane::SeededRandom random;
    sorvane::QuizRun run(window, player, feedback, random);
    sorvane::fakes::Learner learner(window, run);
    feedback.watch(&window);
    player.failToOpen("broken.wav", "cannot open");
    // A fixed clock, so that an input replays the same run.
    run.FormCreate(1);

    // The quiz as OPEN would load it, for the checks of where lines came from.
    sorvane::LineStore file;
    try {
        file.ReadFile(quizPath);
    } catch (const sorvane::FileReadError&) {
        // Then OPEN refuses it too, and no line is ever checked against it.
    }
    Checker checker{run, window, file};
    checker.afterStep();
    while (!in.empty()) {
        const uint8_t action = in.next();
        try {
            switch (action % 17) {
                case 0:
                case 1: {  // OPEN: the quiz, a missing file, or cancel
                    const uint8_t which = in.next() % 3;
                    if (which == 0) {
                        window.queueDialogAnswer(quizPath);
                    } else if (which == 1) {
                        window.queueDialogAnswer(missingPath);
                    } else {
                        window.queueDialogAnswer(std::nullopt);
                    }
                    learner.press(Control::BtHiraku);
                    break;
                }
                case 2:
                case 3:
                    learner.press(Control::BtNext);
                    break;
                case 4:
                    learner.press(Control::BtKiku);
                    break;
                case 5:
                    learner.press(Control::BitBtn1);
                    break;
                case 6:
                    learner.press(Control::BitBtn2);
                    break;
                case 7:  // type the answer so far, byte by byte: each prefix is a change
                    if (window.state(Control::Edit1).visible) {
                        const std::string answer = run.Answer;
                        const size_t upTo = std::min<size_t>(answer.size(), in.next());
                        for (size_t n = 1; n <= upTo && window.state(Control::Edit1).visible; ++n) {
                            learner.type(answer.substr(0, n));
                        }
                    }
                    break;
                case 8:
                    learner.type(in.take(in.next() % 8));
                    break;
                case 9:
                    learner.press(Control::BitBtn4);
                    break;
                case 10:
                    learner.press(Control::BtHint);
                    break;
                case 11:
                    learner.choose(sorvane::MenuItem::Random1);
                    break;
                case 12:
                    learner.choose(sorvane::MenuItem::MODE1);
                    break;
                case 13:
                    learner.choose(sorvane::MenuItem::number1);
                    break;
                case 14:  // type into the number box, then press "num"
                    if (window.state(Control::Edit2).visible) {
                        window.setText(Control::Edit2, in.take(in.next() % 6));
                    }
                    learner.press(Control::SpeedButton2);
                    break;
                case 15:  // a sound that cannot be opened beside the quiz
                    player.failToOpen(run.SoundFileName, "gone");
                    break;
                default:
                    learner.choose(sorvane::MenuItem::RetryMissed1);
                    break;
            }
        } catch (const sorvane::PlatformError&) {
            // Shown in the error box by the window; the run goes on.
        }
        // The menu opens from the first successful OPEN on.
        checker.opened = checker.opened || window.popupEnabled();
        checker.afterStep();
    }
    run.FormClose();
    std::filesystem::current_path(home);
    return 0;
}
