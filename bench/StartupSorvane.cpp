// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's own start-up, unchanged, until its window is shown and idle.

#include <QWidget>

#include "app/Program.h"
#include "bench/IdleSignal.h"

int main(int argc, char** argv) {
    return sorvane::runSorvane(
        argc, argv, [](QWidget& window) { sorvane::bench::announceIdleAndQuit(window); });
}
