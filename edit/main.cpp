// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// sorvane-edit: makes and changes Sorvane quizzes.

#include "edit/EditorProgram.h"

int main(int argc, char* argv[]) { return sorvane::edit::runEditor(argc, argv); }
