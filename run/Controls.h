// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "run/Color.h"

namespace sorvane {

// The items of the pop-up menu: run/ControlTable.h.
enum class MenuItem;

// The named controls the run addresses. Form1 is the window itself (its caption). What
// each one is, its design caption and its handler: run/ControlTable.h.
enum class Control {
    Form1,
    Label1,
    Label2,
    Lmonsu,
    LCount,
    LSei,
    BtHiraku,
    BtKiku,
    BtNext,
    BitBtn1,
    BitBtn2,
    BitBtn4,
    BtHint,
    Edit1,
    Edit2,
    SpeedButton2,
};
inline constexpr std::size_t kControlCount = static_cast<std::size_t>(Control::SpeedButton2) + 1;

// What the run may do with the window, and nothing more. The window implements it with
// widgets; tests and fuzzers implement it with a fake. All text is UTF-8.
class Controls {
public:
    virtual ~Controls() = default;

    // Caption or text. For Label1 the text uses CR LF line ends. Setting a text runs no
    // handler: the run decides itself what follows (NEXT judges the emptied Edit1).
    virtual std::string text(Control control) const = 0;
    virtual void setText(Control control, const std::string& text) = 0;

    virtual bool isVisible(Control control) const = 0;
    virtual void setVisible(Control control, bool visible) = 0;
    virtual bool isEnabled(Control control) const = 0;
    virtual void setEnabled(Control control, bool enabled) = 0;

    virtual void setFontColor(Control control, Color color) = 0;
    virtual void setFontSize(Control control, int points) = 0;
    // A request for a hidden or disabled control is refused silently.
    virtual void setFocus(Control control) = 0;

    // The check mark of the menu item MODE1.
    virtual void setModeChecked(bool checked) = 0;
    // Whether a menu item can be chosen (and its key pressed).
    virtual void setMenuEnabled(MenuItem item, bool enabled) = 0;
    // Whether a right click opens PopupMenu1.
    virtual void setPopupEnabled(bool enabled) = 0;

    // Runs OpenDialog1; the chosen path (absolute, UTF-8), or nothing when cancelled.
    // It does not change the current directory: the run does that.
    virtual std::optional<std::string> runOpenDialog() = 0;
};

}  // namespace sorvane
