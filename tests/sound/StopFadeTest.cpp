// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A question sound stopped in the middle, as LISTEN does when it starts a sound again,
// recorded from a private null sink's monitor: the stopped tone must fall to silence
// without a click, and a sound started then must be heard from its first sample. On
// the sink that rewinds and on the one that cannot; how long each stop took is printed.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "MonitorRecording.h"
#include "SoundTestSupport.h"
#include "sound/AudioEngine.h"
#include "sound/MediaPlayer.h"
#include "support/testing/HangBound.h"

namespace sorvane {
namespace {

// The tone's own steps are at most 0.3 * 2 * pi * 440 / 44100 = 0.019.
constexpr float kClick = 0.05f;
constexpr std::int64_t kFramesPerMs = test::kRate / 1000;

std::vector<float> tone(std::size_t frames) {
    std::vector<float> out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        out[i] = float(0.3 * std::sin(2 * std::numbers::pi * 440 * double(i) / test::kRate));
    }
    return out;
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedEnv() {
        if (had_) {
            qputenv(name_, old_);
        } else {
            qunsetenv(name_);
        }
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

struct Row {
    const char* sink;
    bool listenAgain;  // another sound starts at the stop, as LISTEN does
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.sink << (row.listenAgain ? ", then another sound" : ", alone");
}

class StopFade : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override {
        test::expectPrivateServer();
        ASSERT_TRUE(folder_.isValid());
    }
    QString path(const char* name) const { return QDir(folder_.path()).filePath(name); }
    QTemporaryDir folder_;
};

TEST_P(StopFade, AToneStoppedMidWaveFadesOutWithoutAClick) {
    const Row row = GetParam();
    const std::vector<float> stopped = tone(std::size_t(test::kRate) * 3);
    const std::vector<float> next = test::noise(std::size_t(test::kRate) * 6 / 10, 3);
    ASSERT_TRUE(test::writeWav(path("tone.wav"), test::kRate, 1, stopped));
    ASSERT_TRUE(test::writeWav(path("next.wav"), test::kRate, 1, next));

    // The engine's connection takes its sink from the environment when it is made.
    const ScopedEnv pulseSink("PULSE_SINK", row.sink);
    AudioEngine engine;
    test::MonitorRecorder recorder(path("monitor.raw"), QString::fromLatin1(row.sink));
    ASSERT_TRUE(recorder.started()) << "parec records nothing";
    MediaPlayer player(engine);
    player.setFileName(path("tone.wav").toStdString());
    player.Open();
    player.Play();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return player.watch().positionMs() >= 700; }, testing::kHangBoundMs));
    const std::int64_t stopMs = player.watch().positionMs();
    if (row.listenAgain) {
        player.setFileName(path("next.wav").toStdString());
        player.Open();
        player.Play();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !player.isPlaying(); }, testing::kHangBoundMs));
    } else {
        player.Close();
    }
    ASSERT_TRUE(recorder.recordMore(1000));
    const std::vector<float> recording = recorder.stop();

    // The tone starts at 0 and is the first thing the sink plays.
    const auto firstHeard = std::find_if(recording.begin(), recording.end(),
                                         [](float v) { return std::abs(v) > 0.001f; });
    ASSERT_NE(firstHeard, recording.end()) << "nothing heard";
    const std::int64_t toneOnset = std::int64_t(firstHeard - recording.begin()) - 1;
    const std::int64_t stopAt = toneOnset + stopMs * kFramesPerMs;
    const auto size = std::int64_t(recording.size());

    // The next sound is found by its own shape and taken away, sample for sample: what is
    // left is the tone. Where the next sound is not heard as it is, it is left there too.
    std::vector<float> left = recording;
    std::int64_t nextOnset = stopAt;
    if (row.listenAgain) {
        nextOnset = test::locate(next, recording).onset;
        ASSERT_GE(nextOnset, stopAt) << "the next sound is not heard after the stop";
        ASSERT_LE(nextOnset + std::int64_t(next.size()), size);
        for (std::size_t i = 0; i < next.size(); ++i) left[std::size_t(nextOnset) + i] -= next[i];
    }
    // Whatever the sink, the tone is gone within what the server held of it (200 ms of
    // the stream and what the sink had taken); after that only the next sound is heard,
    // whole.
    const std::int64_t goneBy = std::min(size, stopAt + 500 * kFramesPerMs);
    std::int64_t toneEnd = toneOnset;  // its last sample heard
    for (std::int64_t i = toneOnset; i < goneBy; ++i) {
        if (std::abs(left[std::size_t(i)]) > 0.01f) toneEnd = i;
    }
    ASSERT_GT(toneEnd, stopAt - 20 * kFramesPerMs) << "the tone ended before the stop";
    float after = 0;
    for (std::int64_t i = goneBy; i < size; ++i)
        after = std::max(after, std::abs(left[std::size_t(i)]));
    EXPECT_LE(after, 0.01f) << "the tone played on, or the next sound is not heard as it is";

    // No click: nowhere from the tone's start to 20 ms after its end (the 20 ms either
    // side of the stop among it), nor in the next sound's first 10 ms, does what is left
    // jump from one sample to the next. A next sound faded in or cut at its start would
    // leave its own steps there.
    const std::int64_t checkEnd =
        std::min(size - 1, std::max(toneEnd, nextOnset + 10 * kFramesPerMs) + 20 * kFramesPerMs);
    float step = 0;
    std::int64_t stepAt = -1;
    for (std::int64_t i = toneOnset; i < checkEnd; ++i) {
        const float d = std::abs(left[std::size_t(i + 1)] - left[std::size_t(i)]);
        if (d > step) {
            step = d;
            stepAt = i;
        }
    }
    EXPECT_LE(step, kClick) << "a click " << double(stepAt - stopAt) / kFramesPerMs
                            << " ms after the stop";

    // Faded, not broken off: a cut where the wave passes zero makes no step, but the wave
    // is at full level up to it (1 ms is nearly half a period at 440 Hz, so it reaches
    // 0.29 there). The ramp's last 1 ms is a fifth of the level at most.
    float lastLevel = 0;
    for (std::int64_t i = toneEnd - kFramesPerMs; i <= toneEnd; ++i) {
        lastLevel = std::max(lastLevel, std::abs(left[std::size_t(i)]));
    }
    EXPECT_LE(lastLevel, 0.1f) << "the tone broke off at " << lastLevel;

    // How long the stop takes is the sink's: what it had already taken of the stream plays
    // out first. Reported, not bounded.
    const double goneMs = double(toneEnd - stopAt) / kFramesPerMs;
    std::cout << "[ stop     ] " << row.sink << ": the tone gone " << goneMs
              << " ms after the stop as the server counts; largest step " << step << "\n";
    RecordProperty(std::string(row.sink) + " gone_ms", std::to_string(goneMs));
}

// The sink that rewinds is recorded with the stopped sound alone: its monitor is no
// faithful record of a stream that starts while another plays (what the sink takes back
// to mix the new stream in has partly reached the recording already), so a sound started
// at the stop is checked on the other sink.
INSTANTIATE_TEST_SUITE_P(EachSink, StopFade,
                         ::testing::Values(Row{"nullsink", true}, Row{"nullsink", false},
                                           Row{"rewindsink", false}),
                         [](const auto& info) {
                             return std::string(info.param.sink) +
                                    (info.param.listenAgain ? "ThenListen" : "Alone");
                         });

}  // namespace
}  // namespace sorvane
