// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// sorvane-check: reads quiz files as Sorvane does and reports what to fix before class.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "check/QuizCheck.h"
#include "check/ReportOutput.h"

namespace {

// Runs the checker from the command line: arguments are sorted into options and file names, each
// file is checked in turn, and the collected reports go to standard output as text or JSON. Usage
// errors go to standard error instead, so they never mix with a report that another tool reads.
constexpr std::string_view kUsage =
    "Usage: sorvane-check [--json] FILE...\n"
    "Checks Sorvane quiz files before class: encoding, the file's shape, the header, and\n"
    "each question's sound file, text and answer line. Reports like a compiler:\n"
    "  quiz.txt:7: error: sound file \"q2.wav\" not found\n"
    "\n"
    "Options:\n"
    "  --json     one JSON document for all files, for other tools\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and the licence and exit\n"
    "\n"
    "Exit status: 0 no errors (warnings allowed), 1 errors found, 2 usage error or a file\n"
    "that cannot be read. Files are only read, never changed.\n";

constexpr std::string_view kLicence =
    "Copyright (C) 2026 Quenvale\n"
    "License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

}  // namespace

// Arguments are read left to right and the first one that ends the program wins: help or version
// returns 0 and an unknown option returns 2, in each case before a quiz file is opened.
int main(int argc, char** argv) {
    bool json = false;
    bool optionsDone = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Only the first "--" is swallowed; after it, even "--json" is taken as a file name.
        if (!optionsDone && arg == "--") {
            optionsDone = true;
        } else if (!optionsDone && (arg == "--help" || arg == "-h")) {
            std::cout << kUsage;
            return 0;
        } else if (!optionsDone && arg == "--version") {
            // The version people know, then the file version it stands for.
            std::cout << "sorvane-check " SORVANE_SHOWN_VERSION " (" SORVANE_VERSION ")\n" << kLicence;
            return 0;
        } else if (!optionsDone && arg == "--json") {
            json = true;
        } else if (!optionsDone && arg.size() > 1 && arg.front() == '-') {
            std::cerr << "sorvane-check: unknown option " << arg << "\n" << kUsage;
            return 2;
        } else {
            files.emplace_back(arg);
        }
    }
    if (files.empty()) {
        std::cerr << "sorvane-check: no quiz file given\n" << kUsage;
        return 2;
    }

    // Every file is checked before anything is written, since the JSON form is one document with
    // totals and the exit status depends on all reports.
    std::vector<sorvane::check::QuizReport> reports;
    for (const std::string& file : files) {
        reports.push_back(sorvane::check::checkQuizFile(file));
    }
    if (json) {
        sorvane::check::writeJson(std::cout, reports);
    } else {
        sorvane::check::writeText(std::cout, reports);
    }
    return sorvane::check::exitStatus(reports);
}
