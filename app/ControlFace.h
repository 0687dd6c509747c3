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
// design keys, the pop-up menu, and the step a speed key asks for. Nothing of the run.
class ControlFace {
public:
    virtual ~ControlFace() = default;
    // The window itself for Control::Form1; nullptr for a menu item.
    virtual QWidget* widget(DesignKey key) const = 0;
    // A menu item's, the run's or a SPEED item; nullptr for anything else.
    virtual QAction* action(DesignKey key) const = 0;
    virtual QMenu* menu() const = 0;
    // Whether a right click opens the menu now (from the first OPEN on).
    virtual bool menuAvailable() const = 0;
    // What a right click at `place` (window coordinates) does.
    virtual void rightClick(QPoint place) = 0;
    // What a speed key does: the listening speed goes `stepsSlower` items on (negative:
    // back), counted from the speed as it stands when the window gets to it, so that
    // steps waiting behind a handler each count.
    virtual void stepSpeed(int stepsSlower) = 0;
};

}  // namespace sorvane
