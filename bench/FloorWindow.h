// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <memory>

class QWidget;

namespace sorvane {
struct DesignRow;
}

namespace sorvane::bench {

// A plain toolkit window with as many controls of each kind as the program's design
// (app/ControlDesign.h: labels, buttons, line edits, the memo, the two panels, the tool
// buttons, the pop-up menu with its items and speed submenu), each where the design puts
// it, built the usual way with default fonts and no files: what any such window costs to
// start, so that the program's start-up is measured against its own design's floor.
// `dress`, when given, is called on each control with its design row, once it is placed.
std::unique_ptr<QWidget> makeFloorWindow(
    const std::function<void(QWidget&, const DesignRow&)>& dress = {});

}  // namespace sorvane::bench
