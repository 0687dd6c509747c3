// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

namespace sorvane::edit {

// What the command line asks for, read before any window or display is touched, so
// --help and --version work without one.
struct CommandLine {
    enum class Action { Edit, Help, Version, Usage };
    Action action = Action::Edit;
    std::string quizPath;  // empty: a new quiz with no path yet
    std::string error;     // for Usage: what was wrong
};

CommandLine readCommandLine(const std::vector<std::string>& arguments);

// The texts the command line prints, in English as the other programs' are.
const char* editorUsage();
const char* editorVersion();

}  // namespace sorvane::edit
