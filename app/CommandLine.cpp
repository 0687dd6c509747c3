// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/CommandLine.h"

#include <filesystem>
#include <ostream>
#include <string_view>
#include <system_error>

namespace sorvane {

namespace {

// Turns the program's arguments into a CommandLine: either an exit status, with its text already
// written to one of the two streams, or an optional quiz file. A single pass stops at the first
// help, version or faulty argument, so whatever follows that one is not looked at. The constants
// here hold the longer printed texts.
constexpr std::string_view kUsage =
    "Usage: sorvane [QUIZ_FILE]\n"
    "Practise listening comprehension with spoken quizzes. Opens the window and, when\n"
    "QUIZ_FILE is given, opens that quiz in it as OPEN would.\n"
    "\n"
    "Options:\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and the licence and exit\n";

constexpr std::string_view kLicence =
    "Copyright (C) 2026 Quenvale\n"
    "License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

constexpr std::string_view kTryHelp = "Try 'sorvane --help' for more information.\n";

CommandLine exitWith(int status) { return CommandLine{.exitStatus = status, .quizFile = {}}; }

}  // namespace

CommandLine readCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err) {
    bool optionsDone = false;
    std::optional<std::string> file;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!optionsDone && arg == "--") {
            // The marker itself is dropped; a second "--" counts as a file name.
            optionsDone = true;
        } else if (!optionsDone && (arg == "--help" || arg == "-h")) {
            out << kUsage;
            return exitWith(0);
        } else if (!optionsDone && arg == "--version") {
            // The version people know, then the file version it stands for, as the
            // checker prints them.
            out << "sorvane " SORVANE_SHOWN_VERSION " (" SORVANE_VERSION ")\n" << kLicence;
            return exitWith(0);
        } else if (!optionsDone && arg.size() > 1 && arg.front() == '-') {
            // Needs two characters or more, so a lone "-" is taken as a file name, as is "-a.txt"
            // after "--".
            err << "sorvane: unrecognized option '" << arg << "'\n" << kTryHelp;
            return exitWith(2);
        } else if (file) {
            err << "sorvane: only one quiz file can be opened\n" << kTryHelp;
            return exitWith(2);
        } else {
            file.emplace(arg);
        }
    }
    CommandLine line;
    if (file) {
        std::error_code error;
        // This overload reports failure through `error` instead of throwing. Started in /home/a,
        // quiz.txt becomes /home/a/quiz.txt, whether or not that file exists.
        const std::filesystem::path absolute = std::filesystem::absolute(*file, error);
        // Without a current directory the name stays as given, and OPEN says what fails.
        line.quizFile = error ? *file : absolute.string();
    }
    return line;
}

}  // namespace sorvane
