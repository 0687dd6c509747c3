// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>

#include "app/ControlDesign.h"

class QAction;
class QMenu;
class QWidget;

namespace sorvane {

// The window as its keys and its screen-reader texts see it: the built controls by their
// design keys, and the pop-up menu. Nothing of the run.
class ControlFace {
public:
    virtual ~ControlFace() = default;
    // The window itself for Control::Form1; nullptr for a menu item.
    virtual QWidget* widget(DesignKey key) const = 0;
    virtual QAction* action(MenuItem item) const = 0;
    virtual QMenu* menu() const = 0;
    // Whether a right click opens the menu now (from the first OPEN on).
    virtual bool menuAvailable() const = 0;
    // What a right click at `place` (window coordinates) does.
    virtual void rightClick(QPoint place) = 0;
};

}  // namespace sorvane
