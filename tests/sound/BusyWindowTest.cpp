// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A window busy for a second in the middle of a question sound (a large quiz opening)
// leaves no hole in what is heard: the sound is fed from the audio thread.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include "MonitorRecording.h"
#include "SoundTestSupport.h"
#include "sound/MediaPlayer.h"
#include "sound/SoundOutput.h"
#include "support/testing/HangBound.h"

namespace sorvane {
namespace {

// Only there to turn a hang into a failure.

// Keeps the calling thread busy for `ms`, handling no events, as a long handler does.
qint64 holdThisThread(int ms) {
    QElapsedTimer clock;
    clock.start();
    volatile double sink = 0;
    while (clock.elapsed() < ms) {
        for (int i = 0; i < 1000; ++i) sink = sink + i;
    }
    return clock.elapsed();
}

TEST(BusyWindow, HoldingTheWindowsThreadForASecondLeavesNoHole) {
    test::expectPrivateServer();
    if (HasFatalFailure()) return;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir dir(folder.path());
    const std::vector<float> sound = test::noise(test::kRate * 4, 11);  // 4 s
    ASSERT_TRUE(test::writeWav(dir.filePath(QStringLiteral("q.wav")), test::kRate, 1, sound));

    test::MonitorRecorder recorder(dir.filePath(QStringLiteral("monitor.raw")));
    ASSERT_TRUE(recorder.started());
    MediaPlayer question(test::engine());
    question.setFileName(dir.filePath(QStringLiteral("q.wav")).toStdString());
    question.Open();
    question.Play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return question.watch().positionMs() >= 1000; }, testing::kHangBoundMs));
    ASSERT_TRUE(question.watch().isAudible());
    RecordProperty("held_ms", std::to_string(holdThisThread(1000)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !question.isPlaying(); }, testing::kHangBoundMs));
    ASSERT_TRUE(recorder.recordMore(1500));
    // Whole, window by window: a hole of one 10 ms window would end the match there.
    test::expectHeardWhole(sound, recorder.stop(), "question sound");
}

}  // namespace
}  // namespace sorvane
