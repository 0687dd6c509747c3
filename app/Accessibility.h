// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <functional>

#include "app/ControlDesign.h"

class QWidget;

namespace sorvane {

class ControlFace;

// Process-wide, once at start-up: lets the controls that the design table gives a role
// (the links, the panels, the window) answer screen readers with it.
void installAccessibleRoles();

// Gives every control of the window its accessible name and description from the design
// table (Japanese with English, like the help), its role, and a tooltip that lists its
// keys. A link's press action calls `press`. Call once, at the end of building the window.
// The controls built on the about panel's first show are left out.
void installAccessibility(ControlFace& window, std::function<bool(DesignKey)> press);
// The same for the about panel's controls: call once, when they have been built.
void installAboutPanelAccessibility(ControlFace& window, std::function<bool(DesignKey)> press);

// Call after the window has set a control's text. The memo's and the verdict's names
// carry what they show, the counters and answer buttons are named by their captions,
// so each change reaches a screen reader as a name change of that control. Returns what
// is new to say of the change (empty: nothing), for the window to `say` when it should.
QString renameForText(QWidget* widget, DesignKey control);

// Says `text` for `control` whatever has the focus (a name change alone is not said).
// Nothing is said while the window is hidden.
void say(QWidget* control, const QString& text);

// Said when RETRY MISSED's key finds nothing to retry, where a sighted learner sees the
// item greyed out.
QString nothingToRetryText();

// Call after the listening speed has changed to that of the SPEED item `speed`. LISTEN's
// description names the speed; while it is not 1.0 its name carries it too, and the
// change is said whatever has the focus.
void announceListeningSpeed(ControlFace& window, const DesignRow& speed);

}  // namespace sorvane
