// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// `sorvane [QUIZ_FILE]`, --help and --version: the arguments read in the GNU style before
// anything needs a display, and a quiz named there opened as OPEN opens a chosen one.

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>

#include <cerrno>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "AppTestSupport.h"
#include "app/CommandLine.h"
#include "run/QuizRun.h"

namespace sorvane::test {
namespace {

class CommandLineTest : public WindowTest {};

struct Read {
    CommandLine line;
    std::string out, err;
};

Read readArguments(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "sorvane");
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::ostringstream out, err;
    Read read;
    read.line = readCommandLine(int(arguments.size()), argv.data(), out, err);
    read.out = out.str();
    read.err = err.str();
    return read;
}

TEST_F(CommandLineTest, ArgumentsAreReadInTheGnuStyle) {
    const std::string here = std::filesystem::current_path().string();
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        std::optional<int> exitStatus;
        const char* outStarts;  // nullptr: nothing printed there
        const char* errStarts;
        std::optional<std::string> quizFile;
    };
    const Row rows[] = {
        {"nothing", {}, {}, nullptr, nullptr, {}},
        {"an absolute file", {"/q/quiz.txt"}, {}, nullptr, nullptr, "/q/quiz.txt"},
        // Made absolute here, since OPEN moves into the quiz's folder before reading it.
        {"a relative file", {"unit3/quiz.txt"}, {}, nullptr, nullptr, here + "/unit3/quiz.txt"},
        {"a file after --", {"--", "--help"}, {}, nullptr, nullptr, here + "/--help"},
        {"a lone dash is a name", {"-"}, {}, nullptr, nullptr, here + "/-"},
        {"--help", {"--help"}, 0, "Usage: sorvane [QUIZ_FILE]\n", nullptr, {}},
        {"-h", {"-h"}, 0, "Usage: sorvane [QUIZ_FILE]\n", nullptr, {}},
        {"--help wins over a file", {"quiz.txt", "--help"}, 0, "Usage: sorvane", nullptr, {}},
        {"--version",
         {"--version"},
         0,
         "sorvane " SORVANE_SHOWN_VERSION " (" SORVANE_VERSION ")\nCopyright (C) 2026 Quenvale\n",
         nullptr,
         {}},
        {"an unknown option",
         {"--bogus"},
         2,
         nullptr,
         "sorvane: unrecognized option '--bogus'\nTry 'sorvane --help'",
         {}},
        {"two files", {"a.txt", "b.txt"}, 2, nullptr, "sorvane: only one quiz file", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Read read = readArguments(row.arguments);
        EXPECT_EQ(read.line.exitStatus, row.exitStatus);
        EXPECT_EQ(read.line.quizFile, row.quizFile);
        if (row.outStarts)
            EXPECT_TRUE(read.out.starts_with(row.outStarts)) << read.out;
        else
            EXPECT_EQ(read.out, "");
        if (row.errStarts)
            EXPECT_TRUE(read.err.starts_with(row.errStarts)) << read.err;
        else
            EXPECT_EQ(read.err, "");
    }
}

// The program itself, where no display can be reached: it prints and exits all the same.
TEST_F(CommandLineTest, HelpAndVersionNeedNoDisplay) {
    struct Row {
        const char* argument;
        const char* starts;
    };
    const Row rows[] = {
        {"--help", "Usage: sorvane [QUIZ_FILE]\n"},
        {"--version", "sorvane " SORVANE_SHOWN_VERSION " (" SORVANE_VERSION ")\n"},
    };
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.argument);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(SORVANE_PROGRAM), {QString::fromLatin1(row.argument)});
        ASSERT_TRUE(program.waitForFinished(30000));
        const QByteArray out = program.readAllStandardOutput();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_TRUE(out.startsWith(row.starts)) << out.toStdString();
        EXPECT_EQ(program.readAllStandardError().toStdString(), "");
    }
}

// A quiz named on the command line opens as a chosen one does, refusals and all; the
// open dialog is not asked.
TEST_F(CommandLineTest, AQuizNamedOnTheCommandLineOpensAsOpenWould) {
    auto window = makeWindow();
    window->show();
    window->openQuizFile(testData(QStringLiteral("quiz.txt")));
    EXPECT_TRUE(errors.isEmpty()) << joined(errors).toStdString();
    EXPECT_EQ(chooserCalls, 0);
    const Snapshot opened = snapshotOf(*window);
    EXPECT_EQ(opened.title, QString::fromUtf8(" Quenvale  「Unit 3」"));
    EXPECT_EQ(opened.folder, QDir(testData({})).canonicalPath());
    EXPECT_EQ(opened.position, -1);
    EXPECT_TRUE(window->BtNext->isEnabled());

    // A missing file is refused with a box that names it and says why; nothing changes.
    const QString missing = testData(QStringLiteral("no-such-quiz.txt"));
    window->openQuizFile(missing);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(missing)) << errors.first().toStdString();
    EXPECT_TRUE(
        errors.first().contains(QString::fromStdString(std::generic_category().message(ENOENT))))
        << errors.first().toStdString();
    Snapshot after = snapshotOf(*window);
    EXPECT_EQ(after.title, opened.title);
    EXPECT_EQ(after.lineCount, opened.lineCount);
}

}  // namespace
}  // namespace sorvane::test
