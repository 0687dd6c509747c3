// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "run/ControlTable.h"
#include "run/Controls.h"

namespace sorvane::fakes {

// The window as plain state, starting from the control table as the window stands once
// shown: design captions and colours, NEXT, LISTEN, SHOW ANS and SHOW HINT disabled, the
// typing box, the number box and "num" hidden, the focus on OPEN, every menu item enabled
// (until the run says otherwise). Setting a text runs no
// handler, as on the window; what a learner does reaches the run through a Learner.
class FakeControls : public Controls {
public:
    struct State {
        std::string text;
        bool visible = true;
        bool enabled = true;
        Color color = Color::clWindowText;
        std::optional<int> fontSize;  // nothing: the design font
        int writes = 0;
    };

    static constexpr std::string_view kBanner = controlEntry(Control::Label1).caption;

    FakeControls();

    // The window's side of Controls: plain state.
    std::string text(Control c) const override { return state(c).text; }
    void setText(Control c, const std::string& text) override {
        ++at(c).writes;
        at(c).text = text;
    }
    bool isVisible(Control c) const override { return state(c).visible; }
    void setVisible(Control c, bool visible) override { at(c).visible = visible; }
    bool isEnabled(Control c) const override { return state(c).enabled; }
    void setEnabled(Control c, bool enabled) override { at(c).enabled = enabled; }
    void setFontColor(Control c, Color color) override { at(c).color = color; }
    void setFontSize(Control c, int points) override { at(c).fontSize = points; }
    // Refused for a hidden or disabled control, as on the window.
    void setFocus(Control c) override;
    void setModeChecked(bool checked) override { modeChecked_ = checked; }
    void setMenuEnabled(MenuItem item, bool enabled) override {
        menuEnabled_.at(static_cast<std::size_t>(item)) = enabled;
    }
    void setPopupEnabled(bool enabled) override { popupEnabled_ = enabled; }
    std::optional<std::string> runOpenDialog() override;

    const State& state(Control control) const;
    Color color(Control control) const { return state(control).color; }
    std::optional<int> fontSize(Control control) const { return state(control).fontSize; }
    // How many times the run set this control's text (changed or not).
    int textWrites(Control control) const { return state(control).writes; }
    Control focus() const { return focus_; }
    bool modeChecked() const { return modeChecked_; }
    bool menuEnabled(MenuItem item) const {
        return menuEnabled_.at(static_cast<std::size_t>(item));
    }
    bool popupEnabled() const { return popupEnabled_; }

    // The open dialog's answers, in order: a path, or nothing for Cancel. With no answer
    // left the dialog is cancelled.
    void queueDialogAnswer(std::optional<std::string> answer);
    int dialogRuns() const { return dialogRuns_; }

private:
    State& at(Control control);

    std::array<State, kControlCount> states_;
    Control focus_ = Control::BtHiraku;
    bool modeChecked_ = false;
    std::array<bool, kMenuTable.size()> menuEnabled_{};
    bool popupEnabled_ = false;
    std::deque<std::optional<std::string>> dialogAnswers_;
    int dialogRuns_ = 0;
};

}  // namespace sorvane::fakes
