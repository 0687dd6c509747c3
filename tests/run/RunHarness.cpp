// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/run/RunHarness.h"

#include <sstream>

namespace sorvane::testing {

// Renders the fake window, the run and the fake sounds as one text without changing any of them,
// so a test can take it before and after an action and compare the two. Controls and menu items
// come in table order, so equal states give equal texts.
std::string RunTest::snapshot() const {
    std::ostringstream out;
    for (const ControlEntry& entry : kControlTable) {
        const Control control = entry.control;
        const FakeControls::State& s = window.state(control);
        // An unset font size prints as 0 and so looks the same as a size of 0.
        out << controlName(control) << " text=[" << s.text << "] visible=" << s.visible
            << " enabled=" << s.enabled << " color=" << static_cast<unsigned>(s.color)
            << " size=" << s.fontSize.value_or(0) << "\n";
    }
    out << "focus=" << controlName(window.focus()) << " mode=" << window.modeChecked()
        << " popup=" << window.popupEnabled() << "\n";
    for (const MenuEntry& entry : kMenuTable) {
        out << entry.name << " enabled=" << window.menuEnabled(entry.item) << "\n";
    }
    out << "Position=" << run.Position << " ChoiceSwap=" << run.ChoiceSwap
        << " QuestionTotal=" << run.QuestionTotal << " CorrectCount=" << run.CorrectCount
        << " QuestionNumber=" << run.QuestionNumber << "\n";
    // The brackets make empty texts and spaces at either end visible in a failure.
    out << "SoundFileName=[" << run.SoundFileName << "] Distractor=[" << run.Distractor
        << "] Answer=[" << run.Answer << "] Hint=[" << run.Hint << "] Piece=[" << run.Piece
        << "] ModeFlag=[" << run.ModeFlag << "]\n";
    out << "memo=[" << run.memo().text() << "]\n";
    for (const std::string& line : lines()) {
        out << "line [" << line << "]\n";
    }
    out << "cwd=" << std::filesystem::current_path().string() << "\n";
    // Only the counts go in; which sound was played does not show here.
    out << "player calls=" << player.calls().size()
        << " feedback sounds=" << feedback.played().size() << "\n";
    return out.str();
}

}  // namespace sorvane::testing
