// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Many sounds in one process, as a long session would play them: question sounds in
// every format, one after another, at every speed and changing speed while they play,
// with feedback sounds over them, and the sound server
// taken away and brought back in the middle. Every wait is bounded, so a freeze shows
// as a failure instead of a hang.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cmath>

#include "SoundTestSupport.h"
#include "quiz/PlatformError.h"
#include "sound/FeedbackPlayer.h"
#include "sound/MediaPlayer.h"
#include "sound/Recording.h"
#include "sound/SoundOutput.h"
#include "support/testing/HangBound.h"

namespace sorvane {
namespace {

using test::dataFile;

// Only there to turn a hang into a failure.

TEST(SoundStress, FiveHundredQuestionSoundsAndThreeHundredFeedbackSounds) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("SORVANE_PULSE_DIR"))
        << "run under scripts/pulse-start's private server";
    const QStringList formats = {"tone.wav", "tone.ogg",      "tone.m4a",    "tone.flac",
                                 "tone.mp3", "tone-ulaw.wav", "tone-ima.wav"};
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A short feedback sound keeps the run short; it still goes through the whole path.
    std::vector<float> blip(1600);
    for (std::size_t i = 0; i < blip.size(); ++i) blip[i] = 0.2f * float(std::sin(i * 0.3));
    ASSERT_TRUE(
        test::writeWav(QDir(folder.path()).filePath(QStringLiteral("blip.wav")), 16000, 1, blip));
    FeedbackPlayer feedback(test::engine(), folder.path());
    MediaPlayer question(test::engine());

    int questions = 0;
    int feedbacks = 0;
    int freezes = 0;
    int unheardWithAServer = 0;
    // Speeds change before a sound and while it plays, back to 1.0 among them.
    const double speeds[] = {1.0, 0.9, 0.75, 0.6, 0.5};
    for (int i = 0; i < 500; ++i) {
        if (i == 200) {
            ASSERT_TRUE(test::pulseServer(QStringLiteral("kill")));
        } else if (i == 300) {
            ASSERT_TRUE(test::pulseServer(QStringLiteral("start")));
        }
        const QString name = dataFile(formats.at(i % formats.size()));
        question.setSpeed(speeds[i % 5]);
        question.setFileName(name.toStdString());
        ASSERT_NO_THROW(question.Open()) << name.toStdString();
        question.Play();
        if (!QTest::qWaitFor([&] { return question.watch().positionMs() > 0; },
                             testing::kHangBoundMs)) {
            ++freezes;
            ADD_FAILURE() << "question " << i << " (" << name.toStdString()
                          << ") did not move forward";
        }
        const bool serverUp = i < 200 || i >= 300;
        if (serverUp && question.isPlaying() && !question.watch().isAudible()) {
            ++unheardWithAServer;
            ADD_FAILURE() << "question " << i << " was not heard with a server running";
        }
        if (i % 3 == 0) question.setSpeed(speeds[(i / 3) % 5]);
        ++questions;
        // Three feedback sounds for every five questions, over the question sound.
        // A feedback sound that never ended would hang the test.
        if (i % 5 < 3) {
            feedback.play("blip.wav");
            ++feedbacks;
        }
    }
    question.Close();
    RecordProperty("questions", questions);
    RecordProperty("feedback_sounds", feedbacks);
    RecordProperty("freezes", freezes);
    EXPECT_EQ(freezes, 0);
    EXPECT_EQ(unheardWithAServer, 0);
}

// Takes recorded while question sounds play, as a teacher records and plays back in the
// editor, with the server taken away and brought back among them: every take delivers
// or ends, every sound moves forward, and nothing waits on anything for good.
TEST(SoundStress, TwoHundredTakesMixedWithPlays) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("SORVANE_PULSE_DIR"))
        << "run under scripts/pulse-start's private server";
    MediaPlayer question(test::engine());
    int takes = 0;
    int freezes = 0;
    int undeliveredWithAServer = 0;
    for (int i = 0; i < 200; ++i) {
        if (i == 80) {
            ASSERT_TRUE(test::pulseServer(QStringLiteral("kill")));
        } else if (i == 120) {
            ASSERT_TRUE(test::pulseServer(QStringLiteral("start")));
        }
        const bool serverUp = i < 80 || i >= 120;
        std::atomic<bool> delivering{false};
        std::atomic<bool> ended{false};
        const auto take = test::engine().record([&](Recording::Event event) {
            (event == Recording::Event::FirstFragment ? delivering : ended) = true;
        });
        // Every other take starts under a sound already playing, the rest before one.
        if (i % 2 == 0) {
            question.setFileName(dataFile(QStringLiteral("tone.wav")).toStdString());
            question.Open();
            question.Play();
        }
        if (!QTest::qWaitFor([&] { return delivering || ended; }, testing::kHangBoundMs)) {
            ++freezes;
            ADD_FAILURE() << "take " << i << " neither delivered nor ended";
        }
        if (i % 2 == 1) {
            question.setFileName(dataFile(QStringLiteral("tone.ogg")).toStdString());
            question.Open();
            question.Play();
        }
        if (!QTest::qWaitFor([&] { return question.watch().positionMs() > 0; },
                             testing::kHangBoundMs)) {
            ++freezes;
            ADD_FAILURE() << "the sound beside take " << i << " did not move forward";
        }
        if (serverUp && !delivering) {
            ++undeliveredWithAServer;
            ADD_FAILURE() << "take " << i << " recorded nothing with a server running";
        }
        {
            // What the window does with a take: gathers it and reads the meter's peak.
            AudioEngine::Lock lock(test::engine());
            take->takeFrames();
            take->takePeak();
        }
        // Stopped at once, or after a sound was heard over it.
        if (i % 3 == 0) question.Close();
        test::engine().stopRecording(take);
        ++takes;
    }
    question.Close();
    RecordProperty("takes", takes);
    RecordProperty("freezes", freezes);
    EXPECT_EQ(freezes, 0);
    EXPECT_EQ(undeliveredWithAServer, 0);
}

}  // namespace
}  // namespace sorvane
