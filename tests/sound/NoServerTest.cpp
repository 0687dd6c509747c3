// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Run in a process that finds no sound server (ctest points PULSE_SERVER nowhere):
// nothing is heard, but every sound still takes its time and nothing fails.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QTest>

#include "SoundTestSupport.h"
#include "sound/FeedbackPlayer.h"
#include "sound/MediaPlayer.h"
#include "sound/SoundOutput.h"

namespace sorvane {
namespace {

using test::dataFile;

constexpr int kWatchdogMs = 10000;

TEST(NoServer, SoundsKeepTheirTimeOnTheirOwnClockAndSaySoOnce) {
    ASSERT_TRUE(QMediaDevices::defaultAudioOutput().isNull())
        << "this test needs a process without a sound server";
    testing::internal::CaptureStderr();

    // A feedback sound still blocks for its length, twice.
    FeedbackPlayer feedback(QStringLiteral(SORVANE_SOUND_TEST_DATA));
    QSignalSpy started(&feedback, &FeedbackPlayer::started);
    for (int round = 0; round < 2; ++round) {
        QElapsedTimer clock;
        clock.start();
        feedback.play("half.wav");
        EXPECT_GE(clock.elapsed(), 490);
        EXPECT_LT(clock.elapsed(), kWatchdogMs);
        EXPECT_FALSE(feedback.output().isAudible());
    }
    EXPECT_EQ(started.size(), 2);

    // A question sound plays in the background, moves forward and ends.
    MediaPlayer question;
    question.setFileName(dataFile(QStringLiteral("tone.wav")).toStdString());
    question.Open();
    QElapsedTimer clock;
    clock.start();
    question.Play();
    EXPECT_TRUE(question.isPlaying());
    EXPECT_TRUE(QTest::qWaitFor([&] { return question.position() >= 300; }, kWatchdogMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !question.isPlaying(); }, kWatchdogMs));
    EXPECT_GE(clock.elapsed(), 990);
    EXPECT_TRUE(question.isOpen());

    const std::string said = testing::internal::GetCapturedStderr();
    const std::string notice = "no audio output";
    const auto first = said.find(notice);
    ASSERT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find(notice, first + 1), std::string::npos) << said;
}

}  // namespace
}  // namespace sorvane
