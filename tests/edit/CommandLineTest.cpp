// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The built sorvane-edit's --help and --version, run as a teacher would, with no display
// at all: they answer before anything graphical starts.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

namespace {

// Runs the editor program once for each row of a table and compares its exit status and the start
// of both output streams with that row. The status stays -1 unless the process exits normally, so
// a failed start, a timeout or a crash cannot match a row, which expects 0 or 2.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

Outcome runEditor(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too: an inherited "offscreen" would let a graphical start succeed
    // without a display and hide the mistake.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(SORVANE_EDIT_PROGRAM), arguments);
    // A process still running after 30 seconds is killed when `process` is destroyed.
    if (!process.waitForFinished(30000)) return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

TEST(EditorCommandLineTest, HelpVersionAndMistakesNeedNoDisplay) {
    struct Case {
        QStringList arguments;
        int status;
        std::string outStart;
        std::string errStart;
    };
    const Case cases[] = {
        {{"--version"}, 0, "sorvane-edit " SORVANE_SHOWN_VERSION " (" SORVANE_VERSION ")\n", ""},
        {{"--help"}, 0, "Usage: sorvane-edit [QUIZ.txt]\n", ""},
        {{"-h"}, 0, "Usage: sorvane-edit [QUIZ.txt]\n", ""},
        {{"--bogus"}, 2, "", "sorvane-edit: unknown option --bogus\nUsage:"},
        {{"a.txt", "b.txt"}, 2, "", "sorvane-edit: only one quiz file at a time\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Outcome run = runEditor(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        // substr stops at the end of the text, so output shorter than expected is a mismatch, not
        // an exception. An empty start puts no condition on its stream.
        EXPECT_EQ(run.out.substr(0, c.outStart.size()), c.outStart);
        EXPECT_EQ(run.err.substr(0, c.errStart.size()), c.errStart);
    }
}

}  // namespace
