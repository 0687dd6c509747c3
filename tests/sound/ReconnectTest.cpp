// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The sound server goes away in the middle of a sound and a new one comes back on the
// same socket: the sound under way ends quietly, sounds asked for meanwhile keep their
// time on the clock, and once the server is back the next sound is heard whole. The
// loss is told once.

#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include "MonitorRecording.h"
#include "SoundTestSupport.h"
#include "sound/AudioEngine.h"
#include "sound/FeedbackPlayer.h"
#include "sound/MediaPlayer.h"
#include "sound/SoundOutput.h"
#include "support/testing/HangBound.h"

namespace sorvane {
namespace {

// Only there to turn a hang into a failure.

struct Kind {
    const char* name;
    // Plays the sound at `path` (in `folder`); `whilePlaying` runs once it is heard.
    // Returns whether it was heard (went to the server) and how long it was.
    std::function<void(const QString& folder, const QString& file,
                       const std::function<void()>& whilePlaying, bool& audible)>
        play;
};

void playQuestion(const QString& folder, const QString& file,
                  const std::function<void()>& whilePlaying, bool& audible) {
    MediaPlayer question(test::engine());
    question.setFileName(QDir(folder).filePath(file).toStdString());
    question.Open();
    question.Play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return question.watch().positionMs() >= 300; }, testing::kHangBoundMs));
    audible = question.watch().isAudible();
    if (whilePlaying) whilePlaying();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !question.isPlaying(); }, testing::kHangBoundMs));
}

void playFeedback(const QString& folder, const QString& file,
                  const std::function<void()>& whilePlaying, bool& audible) {
    FeedbackPlayer feedback(test::engine(), folder);
    QObject::connect(&feedback.watch(), &OutputWatch::firstBlockQueued, [&] {
        QTimer::singleShot(300, [&] {
            audible = feedback.watch().isAudible();
            if (whilePlaying) whilePlaying();
        });
    });
    // Blocks until the sound has ended, however it ends.
    feedback.play(file.toStdString());
}

TEST(Reconnect, ASoundAfterTheServerCameBackIsHeardWhole) {
    test::expectPrivateServer();
    if (HasFatalFailure()) return;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir dir(folder.path());
    const std::vector<float> sound = test::noise(test::kRate * 3 / 2, 7);  // 1.5 s
    ASSERT_TRUE(test::writeWav(dir.filePath(QStringLiteral("s.wav")), test::kRate, 1, sound));

    const Kind kinds[] = {{"question sound", playQuestion}, {"feedback sound", playFeedback}};
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        QSignalSpy lost(&test::engine(), &AudioEngine::outputLost);
        bool audible = false;
        bool killed = false;
        kind.play(
            folder.path(), QStringLiteral("s.wav"),
            [&] { killed = test::pulseServer(QStringLiteral("kill")); }, audible);
        ASSERT_TRUE(killed);
        EXPECT_TRUE(audible) << "not heard before the server went";

        // Asked for while the server is away: kept in time on the clock, no hang.
        kind.play(folder.path(), QStringLiteral("s.wav"), {}, audible);
        EXPECT_FALSE(audible);

        ASSERT_TRUE(test::pulseServer(QStringLiteral("start")));
        test::MonitorRecorder recorder(dir.filePath(QStringLiteral("monitor.raw")));
        ASSERT_TRUE(recorder.started());
        kind.play(folder.path(), QStringLiteral("s.wav"), {}, audible);
        EXPECT_TRUE(audible);
        ASSERT_TRUE(recorder.recordMore(1500));
        test::expectHeardWhole(sound, recorder.stop(), kind.name);
        // Told once: the loss, not each sound while the server was away.
        EXPECT_TRUE(QTest::qWaitFor([&] { return lost.size() >= 1; }, testing::kHangBoundMs));
        EXPECT_EQ(lost.size(), 1);
    }
}

}  // namespace
}  // namespace sorvane
