#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run/QuizRun.h"
#include "tests/fakes/FakeControls.h"
#include "tests/fakes/FakeSound.h"
#include "tests/fakes/QuizFolder.h"

namespace sorvane::testing {

using fakes::FakeControls;
using fakes::FakeFeedback;
using fakes::QuizFolder;

// A run wired to the fake window and sounds, created as the window creates it, in a
// fresh temporary folder. Puts the current directory back afterwards.
class RunTest : public ::testing::Test {
protected:
    RunTest() : startDir_(std::filesystem::current_path()), run(window, feedback) {
        window.attach(&run);
        feedback.watch(&window);
        run.FormCreate();
    }
    ~RunTest() override { std::filesystem::current_path(startDir_); }

    // Writes the quiz, answers the open dialog with it and presses OPEN.
    std::string open(const std::vector<std::string>& lines, const std::string& name = "quiz.txt") {
        const std::string path = folder.write(name, lines);
        window.queueDialogAnswer(path);
        EXPECT_TRUE(window.press(Control::BtHiraku));
        return path;
    }

    std::vector<std::string> lines() const {
        std::vector<std::string> all;
        for (int i = 0; i < run.Lines.Count(); ++i) {
            all.emplace_back(run.Lines.Get(i));
        }
        return all;
    }

    // Seeds the generator so that the next ChoiceSwap drawn is `swap`.
    static void seedNextSwap(int swap) {
        for (unsigned seed = 1;; ++seed) {
            std::srand(seed);
            if (std::rand() % 2 == swap) {
                std::srand(seed);
                return;
            }
        }
    }

    // The button that carries Answer in choice mode, and the other one.
    Control rightButton() const {
        return run.ChoiceSwap == 1 ? Control::BitBtn1 : Control::BitBtn2;
    }
    Control wrongButton() const {
        return run.ChoiceSwap == 1 ? Control::BitBtn2 : Control::BitBtn1;
    }

    // Everything the learner could see or the run remembers, as text, so that "nothing
    // changed" is one comparison whose failure shows what did. QuizFileName is left out.
    std::string snapshot() const;

    std::filesystem::path startDir_;
    QuizFolder folder;
    FakeControls window;
    FakeFeedback feedback;
    QuizRun run;
};

}  // namespace sorvane::testing
