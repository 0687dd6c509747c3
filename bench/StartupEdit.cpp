// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The quiz editor's own start-up, on an empty new quiz, until its window is shown and
// idle.

#include <QWidget>

#include "bench/IdleSignal.h"
#include "edit/EditorProgram.h"

int main(int argc, char** argv) {
    return sorvane::edit::runEditor(
        argc, argv, [](QWidget& window) { sorvane::bench::announceIdleAndQuit(window); });
}
