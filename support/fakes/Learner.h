// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "run/ControlTable.h"

namespace sorvane {
class QuizRun;
}

namespace sorvane::fakes {

class FakeControls;

// What a learner can do to the fake window, delivered as the window's wiring delivers
// it: a press reaches the control's handler (from the control table) only while the
// control is visible and enabled, a menu item only while the pop-up menu opens and the
// item is enabled, and
// nothing reaches the run once it is closed. Each returns whether a handler ran.
// Handler errors propagate.
class Learner {
public:
    Learner(FakeControls& window, QuizRun& run) : window_(window), run_(run) {}

    bool press(Control control);
    bool choose(MenuItem item);
    // Types into Edit1 (only while it is visible and enabled): a text that differs from
    // the box's is a change, judged by the run.
    bool type(const std::string& text);
    // Closes the window, as its close box does between handlers: the run's FormClose,
    // and nothing reaches the run after it.
    void closeWindow();

private:
    FakeControls& window_;
    QuizRun& run_;
    bool closed_ = false;
};

}  // namespace sorvane::fakes
