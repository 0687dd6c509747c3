// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

class QWidget;

namespace sorvane::bench {

// A plain toolkit window of about the program's size and mix of controls (labels,
// buttons, line edits, a plain text edit, two frames; 30 children), built the usual way
// with default fonts and no files: what any such window costs to start.
std::unique_ptr<QWidget> makeFloorWindow();

}  // namespace sorvane::bench
