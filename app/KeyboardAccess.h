// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include <span>

namespace sorvane {

class TForm1;

// One key of the window: which control it presses, and where it counts.
struct KeyBinding {
    const char* control;                 // objectName of the control or menu item it presses
    QKeySequence::StandardKey standard;  // the platform's key when it has one, else UnknownKey
    const char* keys;                    // otherwise portable text, alternatives split by "; "
    const char* focusIn = nullptr;       // counts only while this control has the focus
};

// Every key, in the order the help lists them.
std::span<const KeyBinding> keyBindings();

// The sequences of one binding, and all keys of a control as the platform writes them
// ("Ctrl+L", "Shift+F10, Menu"); empty when the control has no key.
QList<QKeySequence> sequencesOf(const KeyBinding& binding);
QString keysText(const char* control);

// Does exactly what a click on the named control does, and only while that control could
// be clicked: shown and enabled (a menu item: while the pop-up menu is available).
// PopupMenu1 opens at the focused control, as a right click there would.
// Returns whether it pressed.
bool pressControl(TForm1& window, const QString& control);

// Creates the keys of keyBindings() on the window. Printable characters never reach a
// key: every key holds Ctrl or is a function key, except Esc and the number box's Enter.
void installKeyboardAccess(TForm1& window);

}  // namespace sorvane
