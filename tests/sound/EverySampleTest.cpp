// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the sound server really plays: the private null sink's monitor is recorded with
// parec while a question sound and then a feedback sound play, and each source must be
// found in the recording whole, from its first 10 ms to its end. The server runs with
// module-suspend-on-idle and no other stream, so the sink starts suspended or idle.

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "MonitorRecording.h"
#include "SoundTestSupport.h"
#include "sound/FeedbackPlayer.h"
#include "sound/MediaPlayer.h"
#include "support/testing/HangBound.h"

namespace sorvane {
namespace {

// Only there to turn a hang into a failure.

TEST(EverySample, QuestionThenFeedbackSoundAreHeardWholeFromAQuietSink) {
    test::expectPrivateServer();
    if (HasFatalFailure()) return;

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir dir(folder.path());
    const std::vector<float> questionSound = test::noise(test::kRate, 1);           // 1 s
    const std::vector<float> feedbackSound = test::noise(test::kRate * 6 / 10, 2);  // 0.6 s
    ASSERT_TRUE(
        test::writeWav(dir.filePath(QStringLiteral("q.wav")), test::kRate, 1, questionSound));
    ASSERT_TRUE(
        test::writeWav(dir.filePath(QStringLiteral("seikai.wav")), test::kRate, 1, feedbackSound));

    // Nothing else plays: a keep-alive stream would hide a late start.
    QProcess list;
    list.start(QStringLiteral("pactl"),
               {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
    ASSERT_TRUE(list.waitForFinished(testing::kHangBoundMs));
    ASSERT_TRUE(list.readAllStandardOutput().trimmed().isEmpty())
        << "another stream is playing on the test server";

    test::MonitorRecorder recorder(dir.filePath(QStringLiteral("monitor.raw")));
    ASSERT_TRUE(recorder.started()) << "parec records nothing";
    MediaPlayer question(test::engine());
    // Slowed and set back: at 1.0 the file's samples reach the server as they are.
    question.setSpeed(0.5);
    question.setSpeed(1.0);
    question.setFileName(dir.filePath(QStringLiteral("q.wav")).toStdString());
    question.Open();
    question.Play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !question.isPlaying(); }, testing::kHangBoundMs));
    FeedbackPlayer feedback(test::engine(), folder.path());
    feedback.play("seikai.wav");
    // Whatever the server still holds reaches the monitor within a second of audio.
    ASSERT_TRUE(recorder.recordMore(2000));
    const std::vector<float> recording = recorder.stop();
    test::expectHeardWhole(questionSound, recording, "question sound");
    test::expectHeardWhole(feedbackSound, recording, "feedback sound");
}

}  // namespace
}  // namespace sorvane
