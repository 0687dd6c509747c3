// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A real take through the private sound server: a known tone played into the null sink
// is recorded from its monitor (the server's default input there), then trimmed,
// evened out and written as a question's sound. And a take the server walks out of.

#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cmath>
#include <vector>

#include "MonitorRecording.h"
#include "SoundTestSupport.h"
#include "sound/AudioEngine.h"
#include "sound/MediaPlayer.h"
#include "sound/TakeFile.h"
#include "sound/TakeShaping.h"
#include "support/testing/HangBound.h"
#include "support/testing/TakeChecks.h"

namespace sorvane {
namespace {

constexpr double kPi = 3.14159265358979323846;

// What the window does while a take runs: gathers what has been recorded.
struct Take {
    std::shared_ptr<Recording> recording;
    std::atomic<bool> firstFragment{false};
    std::atomic<bool> ended{false};
    std::vector<float> frames;

    void start() {
        recording = test::engine().record([this](Recording::Event event) {
            (event == Recording::Event::FirstFragment ? firstFragment : ended) = true;
        });
    }
    std::int64_t framesRecorded() {
        AudioEngine::Lock lock(test::engine());
        return recording->framesRecorded();
    }
    void gather() {
        AudioEngine::Lock lock(test::engine());
        const std::vector<float> more = recording->takeFrames();
        frames.insert(frames.end(), more.begin(), more.end());
    }
};

// 0.5 s of silence, a 1 kHz tone at -30 dBFS for a second, 0.5 s of silence.
std::vector<float> toneWithSilence(int rate) {
    std::vector<float> sound(std::size_t(rate) * 2);
    const double amplitude = std::pow(10.0, -30.0 / 20.0);
    for (std::size_t i = 0; i < std::size_t(rate); ++i) {
        sound[std::size_t(rate) / 2 + i] =
            float(amplitude * std::sin(2.0 * kPi * 1000.0 * double(i) / rate));
    }
    return sound;
}

TEST(Recording, ARealTakeIsTrimmedEvenedOutAndWritten) {
    test::expectPrivateServer();
    if (HasFatalFailure()) return;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString tone = QDir(folder.path()).filePath(QStringLiteral("tone.wav"));
    ASSERT_TRUE(test::writeWav(tone, 48000, 1, toneWithSilence(48000)));

    Take take;
    take.start();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return take.firstFragment || take.ended; }, testing::kHangBoundMs));
    {
        AudioEngine::Lock lock(test::engine());
        ASSERT_FALSE(take.recording->ended());
        EXPECT_NE(take.recording->inputName().find("Monitor"), std::string::npos)
            << take.recording->inputName();
    }

    MediaPlayer player(test::engine());
    player.setFileName(tone.toStdString());
    player.Open();
    player.Play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !player.isPlaying(); }, testing::kHangBoundMs));
    // Half a second more, as the server counts what it recorded.
    int rate = 0;
    {
        AudioEngine::Lock lock(test::engine());
        rate = take.recording->rate();
    }
    const std::int64_t drainedAt = take.framesRecorded();
    ASSERT_TRUE(QTest::qWaitFor([&] { return take.framesRecorded() >= drainedAt + rate / 2; },
                                testing::kHangBoundMs));
    test::engine().stopRecording(take.recording);
    take.gather();
    int channels = 0;
    {
        AudioEngine::Lock lock(test::engine());
        channels = take.recording->channels();
        EXPECT_FALSE(take.recording->lost());
    }

    const ShapedTake shaped = shapeTake(take.frames, channels, rate);
    ASSERT_EQ(shaped.refusal, TakeRefusal::None);
    const auto written = writeTake(folder.path().toStdString(), shaped.samples, shaped.rate);

    ASSERT_NO_FATAL_FAILURE(testing::checkToneTake(written.string(), rate));
}

TEST(Recording, AServerLostMidTakeEndsItWithWhatWasRecorded) {
    test::expectPrivateServer();
    if (HasFatalFailure()) return;
    Take take;
    take.start();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return take.firstFragment || take.ended; }, testing::kHangBoundMs));
    ASSERT_TRUE(test::pulseServer(QStringLiteral("kill")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return take.ended.load(); }, testing::kHangBoundMs));
    take.gather();
    {
        AudioEngine::Lock lock(test::engine());
        EXPECT_TRUE(take.recording->lost());
        EXPECT_FALSE(take.recording->failed());
        EXPECT_EQ(std::int64_t(take.frames.size()),
                  take.recording->framesRecorded() * take.recording->channels());
    }
    EXPECT_FALSE(take.frames.empty());
    ASSERT_TRUE(test::pulseServer(QStringLiteral("start")));
}

// What the editor shows beside Record before any take: the input a take would use.
TEST(Recording, TheDefaultInputIsNamed) {
    test::expectPrivateServer();
    if (HasFatalFailure()) return;
    QSignalSpy found(&test::engine(), &AudioEngine::defaultInputFound);
    test::engine().askDefaultInput();
    ASSERT_TRUE(found.wait(testing::kHangBoundMs));
    EXPECT_TRUE(found.first().first().toString().startsWith(QStringLiteral("Monitor of")))
        << found.first().first().toString().toStdString();
}

}  // namespace
}  // namespace sorvane
