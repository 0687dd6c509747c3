// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "edit/CommandLine.h"

#include <string_view>

namespace sorvane::edit {

CommandLine readCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    bool optionsDone = false;
    for (const std::string& argument : arguments) {
        const std::string_view arg = argument;
        if (!optionsDone && arg == "--") {
            optionsDone = true;
        } else if (!optionsDone && (arg == "--help" || arg == "-h")) {
            return {CommandLine::Action::Help, {}, {}};
        } else if (!optionsDone && arg == "--version") {
            return {CommandLine::Action::Version, {}, {}};
        } else if (!optionsDone && arg.size() > 1 && arg.front() == '-') {
            return {CommandLine::Action::Usage, {}, "unknown option " + argument};
        } else if (!line.quizPath.empty()) {
            return {CommandLine::Action::Usage, {}, "only one quiz file at a time"};
        } else {
            line.quizPath = argument;
        }
    }
    // Without a path this is still an Edit request, the default action.
    return line;
}

const char* editorUsage() {
    return "Usage: sorvane-edit [QUIZ.txt]\n"
           "Makes and changes Sorvane listening quizzes: the title, the introduction and\n"
           "every question's sound, text and answer, checked as you type. A QUIZ.txt that\n"
           "does not exist yet starts a new quiz to be saved there.\n"
           "\n"
           "Options:\n"
           "  --help     show this help and exit\n"
           "  --version  show the version and the licence and exit\n";
}

// The macros are string literals joined with their neighbours at compile time, so the returned
// pointer stays valid for the whole run and needs no freeing.
const char* editorVersion() {
    // The version people know, then the file version it stands for, as sorvane-check.
    return "sorvane-edit " SORVANE_SHOWN_VERSION " (" SORVANE_VERSION
           ")\n"
           "Copyright (C) 2026 Quenvale\n"
           "License GPL-3.0-or-later: GNU GPL version 3 or later "
           "<https://gnu.org/licenses/gpl.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace sorvane::edit
