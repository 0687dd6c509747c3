// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/fakes/Learner.h"

#include "run/QuizRun.h"
#include "support/fakes/FakeControls.h"

namespace sorvane::fakes {

// Returns false, without calling the run, when a real learner could not have clicked.
bool Learner::press(Control control) {
    const ControlEntry& entry = controlEntry(control);
    if (closed_ || entry.event != ControlEvent::Click || !window_.isVisible(control) ||
        !window_.isEnabled(control)) {
        return false;
    }
    (run_.*entry.handler)();
    return true;
}

// The popup and the item must both be enabled, and the item needs a handler.
bool Learner::choose(MenuItem item) {
    const MenuEntry& entry = menuEntry(item);
    if (closed_ || !window_.popupEnabled() || !window_.menuEnabled(item) ||
        entry.handler == nullptr) {
        return false;
    }
    (run_.*entry.handler)();
    return true;
}

bool Learner::type(const std::string& text) {
    const ControlEntry& entry = controlEntry(Control::Edit1);
    if (closed_ || !window_.isVisible(Control::Edit1) || !window_.isEnabled(Control::Edit1)) {
        return false;
    }
    // Typing the same text is accepted but runs no handler, as nothing changed. Otherwise the text
    // is set first, so the handler finds the new one.
    if (text != window_.text(Control::Edit1)) {
        window_.setText(Control::Edit1, text);
        (run_.*entry.handler)();
    }
    return true;
}

void Learner::closeWindow() {
    if (closed_) return;
    // Set before the handler runs, so a second close does nothing and later actions are refused.
    closed_ = true;
    run_.FormClose();
}

}  // namespace sorvane::fakes
