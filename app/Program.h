// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

class QWidget;

namespace sorvane {

// The whole program: application set-up, the window, the event loop. `whenShown` runs
// once the window has been shown, just before the event loop starts (the start-up
// benchmark uses it to learn when the window is idle); the program itself passes none.
// Returns the program's exit status.
int runSorvane(int argc, char** argv, const std::function<void(QWidget& window)>& whenShown = {});

}  // namespace sorvane
