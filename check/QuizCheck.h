// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "check/QuizReport.h"

namespace sorvane::check {

// Reads a quiz file with the program's own loader and rules and reports every problem
// a teacher should know about before class: encoding, the file's shape, the header,
// each question's sound, text and answer line. Sounds are looked up as the program
// does, in the quiz file's folder, and decoded with the program's decoders. Reads files
// only.
QuizReport checkQuizFile(const std::string& path);

}  // namespace sorvane::check
