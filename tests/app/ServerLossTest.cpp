// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The sound server goes away and comes back while the window runs a quiz: the learner
// is told once per loss, in the error box, and only once no handler is running; the
// sound comes back with the server. Takes the private server away, so it runs alone.

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "AppTestSupport.h"
#include "run/QuizRun.h"
#include "sound/FeedbackPlayer.h"
#include "sound/MediaPlayer.h"
#include "sound/SoundOutput.h"
#include "support/testing/HangBound.h"

namespace sorvane::test {
namespace {

// Only there to turn a hang into a failure.

bool pulseServer(const QString& command) {
    QProcess script;
    script.start(QStringLiteral(SORVANE_PULSE_SERVER_SCRIPT), {command});
    return script.waitForFinished(30000) && script.exitStatus() == QProcess::NormalExit &&
           script.exitCode() == 0;
}

class ServerLossTest : public WindowTest {
protected:
    unsigned jobs() const override { return kServerLossJob; }
    void TearDown() override {
        // The next tests need a server, whatever became of this one.
        if (killed_) {
            EXPECT_TRUE(pulseServer(QStringLiteral("start")));
        }
        WindowTest::TearDown();
    }
    bool kill() { return killed_ = pulseServer(QStringLiteral("kill")); }
    bool start() {
        killed_ = !pulseServer(QStringLiteral("start"));
        return !killed_;
    }

private:
    bool killed_ = false;
};

TEST_F(ServerLossTest, TheLearnerIsToldOncePerLossAfterTheHandlerHasReturned) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("SORVANE_PULSE_DIR"))
        << "run under scripts/pulse-start's private server";
    const QString told = QStringLiteral("The sound output has gone");
    struct AtReport {
        QString lcount;
        bool feedbackPlaying = false;
    };
    QList<AtReport> reports;
    auto window = openSampleQuiz();
    onError = [&](const QString&) {
        reports << AtReport{window->LCount->text(), window->feedbackPlayer().watch().isPlaying()};
    };

    // Lost in the middle of a question sound, with no handler running: told at once.
    QTest::mouseClick(window->BtNext, Qt::LeftButton);
    OutputWatch& question = window->MediaPlayer1->watch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return question.isAudible(); }, testing::kHangBoundMs));
    ASSERT_TRUE(kill());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->MediaPlayer1->isPlaying(); }, testing::kHangBoundMs))
        << "the sound under way did not end";
    ASSERT_TRUE(QTest::qWaitFor([&] { return errors.size() == 1; }, testing::kHangBoundMs));
    EXPECT_TRUE(errors.first().contains(told)) << errors.first().toStdString();

    // LISTEN while the server is away: the sound keeps its time unheard, nothing more said.
    QTest::mouseClick(window->BtKiku, Qt::LeftButton);
    EXPECT_TRUE(window->MediaPlayer1->isPlaying());
    EXPECT_TRUE(QTest::qWaitFor([&] { return question.positionMs() > 0; }, testing::kHangBoundMs));
    EXPECT_FALSE(question.isAudible());

    // Back: the next LISTEN is heard.
    ASSERT_TRUE(start());
    QTest::mouseClick(window->BtKiku, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return question.isAudible(); }, testing::kHangBoundMs));
    EXPECT_EQ(errors.size(), 1) << joined(errors).toStdString();

    // Lost again inside the answer's feedback sound: told once more, after the handler
    // (which goes on to question 2) has returned, not inside the sound's wait.
    bool killedDuringFeedback = false;
    QObject::connect(&window->feedbackPlayer().watch(), &OutputWatch::firstBlockQueued,
                     window.get(), [&] { killedDuringFeedback = kill(); });
    QPushButton* right = buttonCarrying(*window, QStringLiteral("a newspaper"));
    ASSERT_NE(right, nullptr);
    QTest::mouseClick(right, Qt::LeftButton);
    ASSERT_TRUE(killedDuringFeedback);
    ASSERT_TRUE(QTest::qWaitFor([&] { return errors.size() == 2; }, testing::kHangBoundMs));
    EXPECT_TRUE(errors.last().contains(told)) << errors.last().toStdString();
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports.last().lcount, QString::fromUtf8("  第 2 問"));
    EXPECT_FALSE(reports.last().feedbackPlaying);
    EXPECT_EQ(window->run().CorrectCount, 1);
    ASSERT_TRUE(start());
}

}  // namespace
}  // namespace sorvane::test
