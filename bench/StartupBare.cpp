// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up floor: a plain toolkit window of the program's size, shown until idle.

#include <QApplication>
#include <QWidget>

#include "bench/FloorWindow.h"
#include "bench/IdleSignal.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const auto window = sorvane::bench::makeFloorWindow();
    window->show();
    sorvane::bench::announceIdleAndQuit(*window);
    return QApplication::exec();
}
