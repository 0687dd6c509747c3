#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "run/Controls.h"
#include "tests/fakes/FakeSound.h"

namespace sorvane {
class QuizRun;
}

namespace sorvane::fakes {

// The window as plain state, starting as the window stands once shown: design
// captions, NEXT, LISTEN, SHOW ANS and SHOW HINT disabled, the typing box, the number
// box and "num" hidden, the banner in the memo in clMaroon, the focus on OPEN.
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

    static constexpr std::string_view kBanner =
        " \r\n         Sorvane\r\n                    ver. 1.02\r\n";

    FakeControls();

    // The run whose Edit1Change a change of Edit1's text calls; set after both exist.
    void attach(QuizRun* run) { run_ = run; }

    std::string text(Control control) const override;
    void setText(Control control, const std::string& text) override;
    bool isVisible(Control control) const override;
    void setVisible(Control control, bool visible) override;
    bool isEnabled(Control control) const override;
    void setEnabled(Control control, bool enabled) override;
    void setFontColor(Control control, Color color) override;
    void setFontSize(Control control, int points) override;
    void setFocus(Control control) override;
    void setModeChecked(bool checked) override { modeChecked_ = checked; }
    void setPopupEnabled(bool enabled) override { popupEnabled_ = enabled; }
    std::optional<std::string> runOpenDialog() override;
    QuestionPlayer& mediaPlayer() override { return player_; }

    const State& state(Control control) const;
    Color color(Control control) const { return state(control).color; }
    std::optional<int> fontSize(Control control) const { return state(control).fontSize; }
    // How many times the run set this control's text (changed or not).
    int textWrites(Control control) const { return state(control).writes; }
    Control focus() const { return focus_; }
    bool modeChecked() const { return modeChecked_; }
    bool popupEnabled() const { return popupEnabled_; }
    FakePlayer& player() { return player_; }
    const FakePlayer& player() const { return player_; }

    // The open dialog's answers, in order: a path, or nothing for Cancel. With no answer
    // left the dialog is cancelled.
    void queueDialogAnswer(std::optional<std::string> answer);
    int dialogRuns() const { return dialogRuns_; }

    // What a learner can do: a press reaches its handler only while the control is
    // visible and enabled, a menu item only while the pop-up menu opens. Each returns
    // whether the handler ran. Handler errors propagate.
    bool press(Control control);
    enum class MenuItem { Random1, MODE1, number1 };
    bool choose(MenuItem item);
    // The learner types into Edit1 (only while it is visible and enabled).
    bool type(const std::string& text);

private:
    State& at(Control control);

    static constexpr std::size_t kControls = static_cast<std::size_t>(Control::SpeedButton2) + 1;
    std::array<State, kControls> states_;
    Control focus_ = Control::BtHiraku;
    bool modeChecked_ = false;
    bool popupEnabled_ = false;
    std::deque<std::optional<std::string>> dialogAnswers_;
    int dialogRuns_ = 0;
    FakePlayer player_;
    QuizRun* run_ = nullptr;
};

// The control's name, for test messages.
const char* controlName(Control control);

}  // namespace sorvane::fakes
