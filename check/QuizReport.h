// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

namespace sorvane::check {

enum class Severity { Note, Warning, Error };

struct Finding {
    int line = 0;  // 1-based line of the quiz file; 0 for the file as a whole
    Severity severity = Severity::Note;
    std::string code;  // stable, for tools: "sound-missing", "font-size", ...
    std::string message;
};

struct QuizSummary {
    int questions = 0;
    int choice = 0;
    int typed = 0;
    double soundSeconds = 0;  // every question's sound, as often as it is asked
    int errors = 0;
    int warnings = 0;
};

struct QuizReport {
    std::string file;  // as given
    // False when the file could not be read at all; `readError` says why.
    bool readable = true;
    std::string readError;
    std::string encoding;           // "UTF-8", "UTF-8 with BOM", "Shift-JIS", or empty
    std::vector<Finding> findings;  // by line, the file's own findings first
    QuizSummary summary;
};

}  // namespace sorvane::check
