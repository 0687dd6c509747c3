// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Sorvane: listening-comprehension quizzes. `sorvane [QUIZ_FILE]`, --help, --version.

#include "app/Program.h"

int main(int argc, char* argv[]) { return sorvane::runSorvane(argc, argv); }
