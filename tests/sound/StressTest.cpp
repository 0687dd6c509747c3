// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Many sounds in one process, as a long session would play them: question sounds in
// every format, one after another, with feedback sounds over them. Every wait is
// bounded, so a freeze shows as a failure instead of a hang.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include "SoundTestSupport.h"
#include "quiz/PlatformError.h"
#include "sound/FeedbackPlayer.h"
#include "sound/MediaPlayer.h"

namespace sorvane {
namespace {

using test::dataFile;

// Only there to turn a hang into a failure.
constexpr int kBoundMs = 10000;

TEST(SoundStress, FiveHundredQuestionSoundsAndThreeHundredFeedbackSounds) {
    const QStringList formats = {"tone.wav", "tone.ogg",      "tone.m4a",    "tone.flac",
                                 "tone.mp3", "tone-ulaw.wav", "tone-ima.wav"};
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A short feedback sound keeps the run short; it still goes through the whole path.
    std::vector<float> blip(1600);
    for (std::size_t i = 0; i < blip.size(); ++i) blip[i] = 0.2f * float(std::sin(i * 0.3));
    ASSERT_TRUE(
        test::writeWav(QDir(folder.path()).filePath(QStringLiteral("blip.wav")), 16000, 1, blip));
    FeedbackPlayer feedback(folder.path());
    MediaPlayer question;

    int questions = 0;
    int feedbacks = 0;
    int freezes = 0;
    for (int i = 0; i < 500; ++i) {
        const QString name = dataFile(formats.at(i % formats.size()));
        question.setFileName(name.toStdString());
        QElapsedTimer clock;
        clock.start();
        ASSERT_NO_THROW(question.Open()) << name.toStdString();
        question.Play();
        if (!QTest::qWaitFor([&] { return question.position() > 0; }, kBoundMs)) {
            ++freezes;
            ADD_FAILURE() << "question " << i << " (" << name.toStdString()
                          << ") did not move forward";
        }
        ++questions;
        // Three feedback sounds for every five questions, over the question sound.
        if (i % 5 < 3) {
            clock.start();
            feedback.play("blip.wav");
            if (clock.elapsed() >= kBoundMs) {
                ++freezes;
                ADD_FAILURE() << "feedback sound " << feedbacks << " took " << clock.elapsed()
                              << " ms";
            }
            ++feedbacks;
        }
    }
    question.Close();
    RecordProperty("questions", questions);
    RecordProperty("feedback_sounds", feedbacks);
    RecordProperty("freezes", freezes);
    EXPECT_EQ(freezes, 0);
}

}  // namespace
}  // namespace sorvane
