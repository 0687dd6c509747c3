// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <ostream>
#include <vector>

#include "check/QuizReport.h"

namespace sorvane::check {

// 0: no errors, 1: errors in a quiz, 2: a file could not be read at all.
int exitStatus(const std::vector<QuizReport>& reports);

// Like a compiler: "quiz.txt:7: error: ...", then a summary line per file.
void writeText(std::ostream& out, const std::vector<QuizReport>& reports);

// One JSON document for all files (see the manual page for its fields).
void writeJson(std::ostream& out, const std::vector<QuizReport>& reports);

}  // namespace sorvane::check
