// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>

#include "app/ControlDesign.h"

namespace sorvane {

class ControlFace;

// The sequences of one control's own keys (its design row's); empty when it has none.
QList<QKeySequence> sequencesOf(const KeySpec& keys);

// The keys a control lists, as the platform writes them ("Ctrl+L", "Shift+F10, Menu"):
// its own, or those of the control its row names in `keysOf`. Empty when there are none.
QString keysText(const DesignRow& row);

// Does exactly what a click on the control does, and only while it could be clicked:
// shown and enabled (a menu item: while the pop-up menu is available). PopupMenu1 opens
// at the focused control, as a right click there would. A speed key steps the speed,
// always. Returns whether it pressed.
bool pressControl(ControlFace& window, DesignKey control);

// Creates every key of the design table on the window, each pressing its control through
// pressControl. Printable characters never reach a key: every key holds Ctrl or is a
// function key, except Esc and the number box's Enter. `refused`, if given, hears of a
// key whose control could not be pressed. The keys that count only inside a control built
// on the about panel's first show wait for installAboutPanelKeys; Esc, the window's, is
// made here and presses nothing while the panel is not built.
void installKeyboardAccess(ControlFace& window, std::function<void(DesignKey)> refused = {});
// The keys left out above: call once the about panel has been built.
void installAboutPanelKeys(ControlFace& window, std::function<void(DesignKey)> refused = {});

}  // namespace sorvane
