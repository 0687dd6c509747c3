// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "run/Color.h"
#include "run/Controls.h"
#include "run/QuizRun.h"

namespace sorvane {

// What a learner does to a control that reaches its handler.
enum class ControlEvent {
    None,    // nothing: the run only shows things on it
    Click,   // a press (button, speed button)
    Change,  // its text changes (typed, or committed by an input method)
};

// One named control as the window's design has it. The window builds and wires from
// this table, the fake window starts from it, and tests name controls by it.
struct ControlEntry {
    Control control;
    std::string_view name;
    std::string_view caption;  // at design time; Label1's lines end in CR LF
    Color color;               // font colour at design time
    bool visible;              // at start
    bool enabled;              // at start
    ControlEvent event;
    void (QuizRun::*handler)();  // what `event` calls; nullptr with ControlEvent::None
};

// In the order of `Control`, so that an entry is found by its index.
inline constexpr std::array<ControlEntry, kControlCount> kControlTable{{
    // The window itself: its caption.
    {Control::Form1, "Form1", " Quenvale", Color::clWindowText, true, true, ControlEvent::None,
     nullptr},
    // The memo: introduction, question text, answers and hints, the final score.
    // SORVANE_SHOWN_VERSION: the version people see, from the top CMakeLists.txt.
    {Control::Label1, "Label1",
     " \r\n         Sorvane\r\n                    ver. " SORVANE_SHOWN_VERSION "\r\n",
     Color::clMaroon, true, true, ControlEvent::None, nullptr},
    // The verdict: "正解" or "残念" after an answer.
    {Control::Label2, "Label2", " o x ", Color::clMaroon, true, true, ControlEvent::None, nullptr},
    // Counter: the number of questions in the file.
    {Control::Lmonsu, "Lmonsu", "  全   問", Color::clGreen, true, true, ControlEvent::None,
     nullptr},
    // Counter: the question reached with NEXT.
    {Control::LCount, "LCount", "  第   問", Color::clGreen, true, true, ControlEvent::None,
     nullptr},
    // Counter: correct answers so far.
    {Control::LSei, "LSei", "正解  数", Color::clGreen, true, true, ControlEvent::None, nullptr},
    // OPEN: choose and load a quiz file.
    {Control::BtHiraku, "BtHiraku", "  OPEN", Color::clNavy, true, true, ControlEvent::Click,
     &QuizRun::BtHirakuClick},
    // LISTEN: play the question's sound again.
    {Control::BtKiku, "BtKiku", "LISTEN", Color::clWindowText, true, false, ControlEvent::Click,
     &QuizRun::BtKikuClick},
    // NEXT: the next question, or the score after the last.
    {Control::BtNext, "BtNext", "  NEXT", Color::clWindowText, true, false, ControlEvent::Click,
     &QuizRun::BtNextClick},
    // Answer button 1 (carries the right answer when ChoiceSwap is 1).
    {Control::BitBtn1, "BitBtn1", "1", Color::clWindowText, true, true, ControlEvent::Click,
     &QuizRun::BitBtn1Click},
    // Answer button 2 (carries the right answer when ChoiceSwap is 0).
    {Control::BitBtn2, "BitBtn2", "2", Color::clWindowText, true, true, ControlEvent::Click,
     &QuizRun::BitBtn2Click},
    // SHOW ANS: the answer goes into the memo.
    {Control::BitBtn4, "BitBtn4", "SHOW ANS", Color::clWindowText, true, false, ControlEvent::Click,
     &QuizRun::BitBtn4Click},
    // SHOW HINT: the hint goes into the memo.
    {Control::BtHint, "BtHint", "SHOW HINT", Color::clTeal, true, false, ControlEvent::Click,
     &QuizRun::BtHintClick},
    // The typing box of a typed question, judged at every change.
    {Control::Edit1, "Edit1", "", Color::clWindowText, false, true, ControlEvent::Change,
     &QuizRun::Edit1Change},
    // The number box: a question number to jump to.
    {Control::Edit2, "Edit2", "", Color::clWindowText, false, true, ControlEvent::None, nullptr},
    // "num": jump to the number in Edit2.
    {Control::SpeedButton2, "SpeedButton2", "num", Color::clTeal, false, true, ControlEvent::Click,
     &QuizRun::SpeedButton2Click},
}};

constexpr const ControlEntry& controlEntry(Control control) {
    return kControlTable[static_cast<std::size_t>(control)];
}

constexpr std::string_view controlName(Control control) { return controlEntry(control).name; }

// The items of the pop-up menu PopupMenu1, in their order.
enum class MenuItem { Random1, HELP1, MODE1, website1, number1, SPEED1, RetryMissed1 };

struct MenuEntry {
    MenuItem item;
    std::string_view name;
    std::string_view caption;
    bool checkable;
    // The run's handler; nullptr for the items the window handles itself (help, about).
    void (QuizRun::*handler)();
};

inline constexpr std::array<MenuEntry, 7> kMenuTable{{
    // RANDOM: shuffle the question blocks and start again.
    {MenuItem::Random1, "Random1", "RANDOM", false, &QuizRun::Random1Click},
    // HELP: the help window.
    {MenuItem::HELP1, "HELP1", "HELP", false, nullptr},
    // MODE: auto-advance on or off; checked while on.
    {MenuItem::MODE1, "MODE1", "MODE", true, &QuizRun::MODE1Click},
    // web site: the about panel with the maker's address.
    {MenuItem::website1, "website1", "web site", false, nullptr},
    // number: show or hide the number box and "num".
    {MenuItem::number1, "number1", "number", false, &QuizRun::number1Click},
    // SPEED: a submenu of the speeds question sounds play at. The window's own: the run
    // does not know the speed.
    {MenuItem::SPEED1, "SPEED1", "SPEED", false, nullptr},
    // RETRY MISSED: a second round of the questions missed; enabled only at the end of a
    // run that missed some.
    {MenuItem::RetryMissed1, "RetryMissed1", "RETRY MISSED", false, &QuizRun::RetryMissed1Click},
}};

constexpr const MenuEntry& menuEntry(MenuItem item) {
    return kMenuTable[static_cast<std::size_t>(item)];
}

namespace detail {
constexpr bool tablesFollowTheirEnums() {
    for (std::size_t i = 0; i < kControlTable.size(); ++i) {
        if (static_cast<std::size_t>(kControlTable[i].control) != i) return false;
    }
    for (std::size_t i = 0; i < kMenuTable.size(); ++i) {
        if (static_cast<std::size_t>(kMenuTable[i].item) != i) return false;
    }
    return true;
}
}  // namespace detail
// That a handler stands exactly where an event does is checked by the run tests: with
// the undefined-behaviour sanitizer, gcc cannot compare member pointers at compile time.
static_assert(detail::tablesFollowTheirEnums(), "each table lists its entries in enum order");

}  // namespace sorvane
