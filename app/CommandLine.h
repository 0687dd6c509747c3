// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace sorvane {

// What the command line asks for: `sorvane [QUIZ_FILE]`, or --help or --version.
struct CommandLine {
    // Set when the program is to end at once with this status (help, version, a usage
    // error), everything said already.
    std::optional<int> exitStatus;
    // The quiz file to open as OPEN would, made absolute against the directory the
    // program was started in, before OPEN moves into the quiz's folder.
    std::optional<std::string> quizFile;
};

// Reads the arguments in the GNU style ("--" ends the options) and prints what --help and
// --version ask for to `out`, a usage error to `err`. Needs no application object, so
// neither needs a display.
CommandLine readCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace sorvane
