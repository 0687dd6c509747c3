// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/fakes/FakeControls.h"

#include <stdexcept>
#include <utility>

namespace sorvane::fakes {

// Writes the table's captions straight into the state instead of through setText, so textWrites
// starts at 0 for each control.
FakeControls::FakeControls() {
    for (const ControlEntry& entry : kControlTable) {
        State& s = at(entry.control);
        s.text = std::string(entry.caption);
        s.color = entry.color;
        s.visible = entry.visible;
        s.enabled = entry.enabled;
    }
    menuEnabled_.fill(true);
}

// Both lookups check the index, so a value outside the enum throws instead of reaching past the
// array.
FakeControls::State& FakeControls::at(Control control) {
    const auto index = static_cast<std::size_t>(control);
    if (index >= kControlCount) {
        throw std::out_of_range("FakeControls: unknown control");
    }
    return states_[index];
}

const FakeControls::State& FakeControls::state(Control control) const {
    const auto index = static_cast<std::size_t>(control);
    if (index >= kControlCount) {
        throw std::out_of_range("FakeControls: unknown control");
    }
    return states_[index];
}

void FakeControls::setFocus(Control control) {
    const State& s = state(control);
    // A refused request leaves the focus where it was and reports nothing. Hiding or disabling the
    // focused control later does not move it either.
    if (s.visible && s.enabled) {
        focus_ = control;
    }
}

std::optional<std::string> FakeControls::runOpenDialog() {
    // Counted before the queue is looked at, so a run that ends as cancelled for want of an answer
    // counts too.
    ++dialogRuns_;
    if (dialogAnswers_.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> answer = std::move(dialogAnswers_.front());
    dialogAnswers_.pop_front();
    return answer;
}

void FakeControls::queueDialogAnswer(std::optional<std::string> answer) {
    dialogAnswers_.push_back(std::move(answer));
}

}  // namespace sorvane::fakes
