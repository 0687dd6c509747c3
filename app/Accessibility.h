// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

namespace sorvane {

class TForm1;

// Gives every control of the window an accessible name and description (Japanese with
// English, like the help), a role where the toolkit's own says too little, and a tooltip
// that lists the control's keys. Call once, at the end of building the window.
void installAccessibility(TForm1& window);

// Call after the window has set a control's text. The memo's and the verdict's names
// carry what they show, the counters and answer buttons are named by their captions,
// so each change reaches a screen reader as a name change of that control.
void announceText(QWidget* control);

}  // namespace sorvane
