// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program exits cleanly when its window is closed in the middle of a sound: status
// 0 and nothing on standard error (where the sound server's library would complain),
// with the sound server running and with it killed just before the close. Each run is
// a process of its own (tests/app/ExitProbe.cpp).

#include <QProcess>

#include "AppTestSupport.h"

namespace sorvane::test {
namespace {

class ExitTest : public WindowTest {
protected:
    unsigned jobs() const override { return kServerLossJob; }
};

bool pulseServer(const QString& command) {
    QProcess script;
    script.start(QStringLiteral(SORVANE_PULSE_SERVER_SCRIPT), {command});
    return script.waitForFinished(30000) && script.exitCode() == 0;
}

TEST_F(ExitTest, ClosingDuringASoundExitsCleanly) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("SORVANE_PULSE_DIR"))
        << "run under scripts/pulse-start's private server";
    struct Row {
        const char* sound;
        bool kill;
        int runs;  // a restart of the server for each killed run costs most
    };
    const Row rows[] = {
        {"question", false, 50},
        {"feedback", false, 50},
        {"question", true, 10},
        {"feedback", true, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.sound) + (row.kill ? ", server killed first" : ""));
        int failures = 0;
        for (int run = 0; run < row.runs && failures < 3; ++run) {
            QProcess probe;
            probe.setWorkingDirectory(testData({}));
            QStringList arguments{QString::fromLatin1(row.sound)};
            if (row.kill) arguments << QStringLiteral("kill");
            probe.start(QStringLiteral(SORVANE_EXIT_PROBE), arguments);
            const bool ended = probe.waitForFinished(30000);
            if (!ended) probe.kill();
            const QByteArray said = probe.readAllStandardError();
            const bool clean = ended && probe.exitStatus() == QProcess::NormalExit &&
                               probe.exitCode() == 0 && said.isEmpty();
            if (!clean) {
                ++failures;
                ADD_FAILURE() << "run " << run << ": " << (ended ? "" : "hung; ") << "status "
                              << probe.exitCode() << ", stderr: " << said.toStdString();
            }
            if (row.kill) {
                ASSERT_TRUE(pulseServer(QStringLiteral("start")));
            }
        }
    }
}

}  // namespace
}  // namespace sorvane::test
