// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Run in a process that finds no sound server (ctest points PULSE_SERVER nowhere):
// nothing is heard, but every sound still takes its time and nothing fails.

#include <gtest/gtest.h>

#include <atomic>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include "SoundTestSupport.h"
#include "sound/AudioEngine.h"
#include "sound/FeedbackPlayer.h"
#include "sound/MediaPlayer.h"
#include "sound/SoundOutput.h"
#include "support/testing/HangBound.h"

namespace sorvane {
namespace {

using test::dataFile;

// Only there to turn a hang into a failure.

TEST(NoServer, SoundsKeepTheirTimeOnTheirOwnClockAndSaySoOnce) {
    ::testing::internal::CaptureStderr();

    // A feedback sound still blocks for its length, twice, on the clock.
    FeedbackPlayer feedback(test::engine(), QStringLiteral(SORVANE_SOUND_TEST_DATA));
    QSignalSpy started(&feedback.watch(), &OutputWatch::started);
    for (int round = 0; round < 2; ++round) {
        bool audible = true;
        const auto connection = QObject::connect(&feedback.watch(), &OutputWatch::firstBlockQueued,
                                                 [&] { audible = feedback.watch().isAudible(); });
        QElapsedTimer clock;
        clock.start();
        feedback.play("half.wav");
        QObject::disconnect(connection);
        EXPECT_GE(clock.elapsed(), 490);
        EXPECT_FALSE(audible) << "this test needs a process without a sound server";
    }
    EXPECT_EQ(started.size(), 2);

    // A question sound plays in the background, moves forward and ends.
    MediaPlayer question(test::engine());
    question.setFileName(dataFile(QStringLiteral("tone.wav")).toStdString());
    question.Open();
    QElapsedTimer clock;
    clock.start();
    question.Play();
    EXPECT_TRUE(question.isPlaying());
    EXPECT_TRUE(QTest::qWaitFor([&] { return question.watch().positionMs() >= 300; },
                                testing::kHangBoundMs));
    EXPECT_FALSE(question.watch().isAudible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !question.isPlaying(); }, testing::kHangBoundMs));
    EXPECT_GE(clock.elapsed(), 990);
    EXPECT_TRUE(question.isOpen());

    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string notice = "no audio output";
    const auto first = said.find(notice);
    ASSERT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find(notice, first + 1), std::string::npos) << said;
}

// A take asked for with no server ends at once, with nothing recorded and no hang.
TEST(NoServer, ATakeFailsAtOnce) {
    std::atomic<bool> ended{false};
    const auto recording = test::engine().record([&](Recording::Event event) {
        if (event == Recording::Event::Ended) ended = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.load(); }, testing::kHangBoundMs));
    AudioEngine::Lock lock(test::engine());
    EXPECT_TRUE(recording->failed());
    EXPECT_FALSE(recording->lost());
    EXPECT_EQ(recording->framesRecorded(), 0);
}

TEST(NoServer, NoInputIsNamed) {
    QSignalSpy found(&test::engine(), &AudioEngine::defaultInputFound);
    test::engine().askDefaultInput();
    ASSERT_TRUE(found.wait(testing::kHangBoundMs));
    EXPECT_TRUE(found.first().first().toString().isEmpty());
}

}  // namespace
}  // namespace sorvane
