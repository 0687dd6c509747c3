// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run/QuizRun.h"
#include "support/fakes/FakeControls.h"
#include "support/fakes/FakeRandom.h"
#include "support/fakes/FakeSound.h"
#include "support/fakes/Learner.h"
#include "support/fakes/QuizFolder.h"

namespace sorvane::testing {

using fakes::FakeControls;
using fakes::FakeFeedback;
using fakes::FakePlayer;
using fakes::FakeRandom;
using fakes::Learner;
using fakes::QuizFolder;

// A run wired to the fake window and sounds, created as the window creates it, in a
// fresh temporary folder. Puts the current directory back afterwards.
class RunTest : public ::testing::Test {
protected:
    RunTest() : startDir_(std::filesystem::current_path()), run(window, player, feedback, random) {
        feedback.watch(&window);
        run.FormCreate(kCreatedAt);
    }
    ~RunTest() override { std::filesystem::current_path(startDir_); }

    // Writes the quiz, answers the open dialog with it and presses OPEN.
    std::string open(const std::vector<std::string>& lines, const std::string& name = "quiz.txt") {
        const std::string path = folder.write(name, lines);
        window.queueDialogAnswer(path);
        EXPECT_TRUE(learner.press(Control::BtHiraku));
        return path;
    }

    std::vector<std::string> lines() const {
        std::vector<std::string> all;
        for (int i = 0; i < run.Lines.Count(); ++i) {
            all.emplace_back(run.Lines.Get(i));
        }
        return all;
    }

    // The clock's seconds when the window was created.
    static constexpr std::time_t kCreatedAt = 1'700'000'000;

    // The next ChoiceSwap drawn is `swap`: a number of that parity, not the parity itself.
    void nextSwap(int swap) { random.queue(swap == 1 ? 1'234'567 : 7'654'320); }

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
    FakePlayer player;
    FakeFeedback feedback;
    FakeRandom random;
    QuizRun run;
    Learner learner{window, run};
};

}  // namespace sorvane::testing
