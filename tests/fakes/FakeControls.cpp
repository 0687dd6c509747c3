/*
 * Keeps the window's controls as an array of plain states, so that a test can play the learner
 * without any real window. The run writes captions, colours and flags through the Controls
 * methods, and the test reads them back. In the other direction press, choose and type check that
 * the learner could do the action and then lead into the run's handlers, which may change the same
 * states before the call returns. The run has to be attached first: until then press and choose
 * refuse, and a changed text notifies nobody.
 */
#include "tests/fakes/FakeControls.h"

#include <stdexcept>
#include <utility>

#include "run/QuizRun.h"

namespace sorvane::fakes {

FakeControls::FakeControls() {
    // Writes the fields directly instead of through setText, so the starting captions leave the
    // write counts at 0.
    const auto design = [this](Control c, std::string text, Color color) {
        State& s = at(c);
        s.text = std::move(text);
        s.color = color;
    };
    design(Control::Form1, " Quenvale", Color::clWindowText);
    design(Control::Label1, std::string(kBanner), Color::clMaroon);
    design(Control::Label2, " o x ", Color::clMaroon);
    design(Control::Lmonsu, "  全   問", Color::clGreen);
    design(Control::LCount, "  第   問", Color::clGreen);
    design(Control::LSei, "正解  数", Color::clGreen);
    design(Control::BtHiraku, "  OPEN", Color::clNavy);
    design(Control::BtKiku, "LISTEN", Color::clWindowText);
    design(Control::BtNext, "  NEXT", Color::clWindowText);
    design(Control::BitBtn1, "1", Color::clWindowText);
    design(Control::BitBtn2, "2", Color::clWindowText);
    design(Control::BitBtn4, "SHOW ANS", Color::clWindowText);
    design(Control::BtHint, "SHOW HINT", Color::clTeal);
    design(Control::Edit1, "", Color::clWindowText);
    design(Control::Edit2, "", Color::clWindowText);
    design(Control::SpeedButton2, "num", Color::clTeal);
    // These stay visible but cannot be pressed until something enables them.
    for (Control c : {Control::BtNext, Control::BtKiku, Control::BitBtn4, Control::BtHint}) {
        at(c).enabled = false;
    }
    // Only hidden, not disabled: making one visible is enough for the learner to use it.
    for (Control c : {Control::Edit1, Control::Edit2, Control::SpeedButton2}) {
        at(c).visible = false;
    }
}

FakeControls::State& FakeControls::at(Control control) {
    const auto index = static_cast<std::size_t>(control);
    // A value past SpeedButton2, the last control, throws here instead of reaching beyond the
    // array.
    if (index >= kControls) {
        throw std::out_of_range("FakeControls: unknown control");
    }
    return states_[index];
}

const FakeControls::State& FakeControls::state(Control control) const {
    const auto index = static_cast<std::size_t>(control);
    if (index >= kControls) {
        throw std::out_of_range("FakeControls: unknown control");
    }
    return states_[index];
}

std::string FakeControls::text(Control control) const { return state(control).text; }

void FakeControls::setText(Control control, const std::string& text) {
    State& s = at(control);
    // Counted before the comparison, so a test can also see a write that changed nothing.
    ++s.writes;
    // An unchanged text ends here without a change event. This also ends the recursion if the
    // handler sets Edit1 to the text it already has.
    if (s.text == text) {
        return;
    }
    s.text = text;
    // The new text is stored before the handler runs, so a handler that reads Edit1 gets the new
    // value.
    if (control == Control::Edit1 && run_ != nullptr) {
        run_->Edit1Change();
    }
}

bool FakeControls::isVisible(Control control) const { return state(control).visible; }
void FakeControls::setVisible(Control control, bool visible) { at(control).visible = visible; }
bool FakeControls::isEnabled(Control control) const { return state(control).enabled; }
void FakeControls::setEnabled(Control control, bool enabled) { at(control).enabled = enabled; }
void FakeControls::setFontColor(Control control, Color color) { at(control).color = color; }
void FakeControls::setFontSize(Control control, int points) { at(control).fontSize = points; }

void FakeControls::setFocus(Control control) {
    const State& s = state(control);
    // Focus asked for on a hidden or disabled control is ignored and stays where it was. Hiding or
    // disabling the focused control later does not move it either.
    if (s.visible && s.enabled) {
        focus_ = control;
    }
}

std::optional<std::string> FakeControls::runOpenDialog() {
    ++dialogRuns_;
    // An empty queue and a queued nullopt give the same result, so dialogRuns() is what tells
    // whether the dialog was opened at all.
    if (dialogAnswers_.empty()) {
        return std::nullopt;
    }
    // The answer is moved out before pop_front destroys the element it came from.
    std::optional<std::string> answer = std::move(dialogAnswers_.front());
    dialogAnswers_.pop_front();
    return answer;
}

void FakeControls::queueDialogAnswer(std::optional<std::string> answer) {
    dialogAnswers_.push_back(std::move(answer));
}

bool FakeControls::press(Control control) {
    // Checked once, before the handler: what the handler then hides or disables does not alter the
    // result.
    if (run_ == nullptr || !isVisible(control) || !isEnabled(control)) {
        return false;
    }
    switch (control) {
        case Control::BtHiraku:
            run_->BtHirakuClick();
            return true;
        case Control::BtKiku:
            run_->BtKikuClick();
            return true;
        case Control::BtNext:
            run_->BtNextClick();
            return true;
        case Control::BitBtn1:
            run_->BitBtn1Click();
            return true;
        case Control::BitBtn2:
            run_->BitBtn2Click();
            return true;
        case Control::BitBtn4:
            run_->BitBtn4Click();
            return true;
        case Control::BtHint:
            run_->BtHintClick();
            return true;
        case Control::SpeedButton2:
            run_->SpeedButton2Click();
            return true;
        // Labels, the form and the edit boxes have no click handler here, so pressing them returns
        // false even when they are visible and enabled.
        default:
            return false;
    }
}

bool FakeControls::choose(MenuItem item) {
    // The menu starts out disabled, so choosing an item fails until setPopupEnabled(true) is
    // called.
    if (run_ == nullptr || !popupEnabled_) {
        return false;
    }
    switch (item) {
        case MenuItem::Random1:
            run_->Random1Click();
            break;
        case MenuItem::MODE1:
            run_->MODE1Click();
            break;
        case MenuItem::number1:
            run_->number1Click();
            break;
    }
    return true;
}

bool FakeControls::type(const std::string& text) {
    if (!isVisible(Control::Edit1) || !isEnabled(Control::Edit1)) {
        return false;
    }
    // Typing replaces the whole text and counts as a write like any other. Typing the text already
    // there returns true, yet Edit1Change does not run.
    setText(Control::Edit1, text);
    return true;
}

const char* controlName(Control control) {
    switch (control) {
        case Control::Form1:
            return "Form1";
        case Control::Label1:
            return "Label1";
        case Control::Label2:
            return "Label2";
        case Control::Lmonsu:
            return "Lmonsu";
        case Control::LCount:
            return "LCount";
        case Control::LSei:
            return "LSei";
        case Control::BtHiraku:
            return "BtHiraku";
        case Control::BtKiku:
            return "BtKiku";
        case Control::BtNext:
            return "BtNext";
        case Control::BitBtn1:
            return "BitBtn1";
        case Control::BitBtn2:
            return "BitBtn2";
        case Control::BitBtn4:
            return "BitBtn4";
        case Control::BtHint:
            return "BtHint";
        case Control::Edit1:
            return "Edit1";
        case Control::Edit2:
            return "Edit2";
        case Control::SpeedButton2:
            return "SpeedButton2";
    }
    // Reached only by a value that is none of the enumerators. With no default case above, a
    // compiler that checks switches over enums can report a control left out.
    return "?";
}

}  // namespace sorvane::fakes
