// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Slower question sounds as the sound server plays them, recorded from the private null
// sink's monitor: each format at each speed must last the source's length over the
// speed, keep its 440 Hz tone, and begin with the fade-in of the source's first 10 ms;
// a change while a sound plays goes on from where it stands.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "MonitorRecording.h"
#include "SoundTestSupport.h"
#include "sound/AudioDecoder.h"
#include "sound/MediaPlayer.h"
#include "sound/OpenAudioDecoder.h"
#include "support/testing/PitchMeter.h"
#include "support/testing/HangBound.h"

namespace sorvane {
namespace {

constexpr float kHeard = 0.015f;

// Where a sound is heard: from the first to the last sample above kHeard; -1 when none.
struct Span {
    std::int64_t first = -1, last = -1;
    double seconds(int rate) const { return first < 0 ? 0 : double(last - first + 1) / rate; }
};

Span audible(const std::vector<float>& mono) {
    Span span;
    for (std::size_t i = 0; i < mono.size(); ++i) {
        if (std::abs(mono[i]) > kHeard) {
            if (span.first < 0) span.first = std::int64_t(i);
            span.last = std::int64_t(i);
        }
    }
    return span;
}

// How loud a sound is in its first 2 ms against its middle half: well below 1 while a
// fade-in is heard, about 1 for a sound whose start was cut off.
double headLevel(const std::vector<float>& mono, const Span& span, int rate) {
    float body = 0, head = 0;
    const std::int64_t length = span.last - span.first;
    for (std::int64_t i = span.first + length / 4; i < span.first + length * 3 / 4; ++i)
        body = std::max(body, std::abs(mono[std::size_t(i)]));
    for (std::int64_t i = span.first; i < span.first + rate / 500; ++i)
        head = std::max(head, std::abs(mono[std::size_t(i)]));
    return body > 0 ? head / body : 1;
}

// The source as decoded, first channel only.
std::vector<float> decodedSource(const QString& path, int& rate) {
    auto decoder = openAudioDecoder(path.toStdString());
    rate = decoder->format().sampleRate;
    const int channels = decoder->format().channels;
    std::vector<float> mono, block(std::size_t(4096 * channels));
    while (const std::int64_t got = decoder->read(block.data(), 4096))
        for (std::int64_t i = 0; i < got; ++i) mono.push_back(block[std::size_t(i * channels)]);
    return mono;
}

// 440 Hz at 0.3 with 10 ms linear fades at both ends, as the format fixtures are.
std::vector<float> fadedTone(int rate, int channels, double seconds) {
    const int frames = int(rate * seconds);
    const int fade = rate / 100;
    std::vector<float> out(std::size_t(frames * channels));
    for (int i = 0; i < frames; ++i) {
        const double envelope = std::min({1.0, double(i) / fade, double(frames - 1 - i) / fade});
        const auto v =
            float(0.3 * envelope * std::sin(2 * std::numbers::pi * 440 * double(i) / rate));
        for (int c = 0; c < channels; ++c) out[std::size_t(i * channels + c)] = v;
    }
    return out;
}

double toneHz(const std::vector<float>& mono, std::int64_t first, std::int64_t last) {
    const testing::ChannelView view{mono.data(), mono.size()};
    return testing::toneFrequency(view, test::kRate, std::size_t(first), std::size_t(last));
}

class SpeedRecording : public ::testing::Test {
protected:
    void SetUp() override {
        test::expectPrivateServer();
        ASSERT_TRUE(folder_.isValid());
    }
    QString path(const char* name) const { return QDir(folder_.path()).filePath(name); }

    // Plays `file` through `player` while the monitor is recorded; `whilePlaying` runs
    // once the first block has been handed to the server.
    std::vector<float> record(MediaPlayer& player, const QString& file,
                              const std::function<void()>& whilePlaying = {}) {
        test::MonitorRecorder recorder(path("monitor.raw"));
        EXPECT_TRUE(recorder.started()) << "parec records nothing";
        player.setFileName(file.toStdString());
        player.Open();
        player.Play();
        if (whilePlaying) whilePlaying();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !player.isPlaying(); }, testing::kHangBoundMs));
        // What the server still holds reaches the monitor meanwhile.
        EXPECT_TRUE(recorder.recordMore(1000));
        return recorder.stop();
    }

    QTemporaryDir folder_;
};

TEST_F(SpeedRecording, EachFormatAtEachSpeedKeepsItsPitchAndLastsItsLengthOverTheSpeed) {
    ASSERT_TRUE(test::writeWav(path("mono16k.wav"), 16000, 1, fadedTone(16000, 1, 1.0)));
    ASSERT_TRUE(test::writeWav(path("stereo44k.wav"), 44100, 2, fadedTone(44100, 2, 1.0)));
    const struct {
        const char* name;
        QString file;
    } formats[] = {
        {"WAV 16-bit mono 16 kHz", path("mono16k.wav")},
        {"WAV 16-bit stereo 44.1 kHz", path("stereo44k.wav")},
        {"MP3", test::dataFile(QStringLiteral("tone.mp3"))},
        {"AAC in .m4a", test::dataFile(QStringLiteral("tone.m4a"))},
    };

    MediaPlayer player(test::engine());
    for (const auto& format : formats) {
        int sourceRate = 0;
        const std::vector<float> source = decodedSource(format.file, sourceRate);
        // The tone as heard in the source itself: codecs add silence around it.
        const Span sourceSpan = audible(source);
        const double sourceSeconds = sourceSpan.seconds(sourceRate);
        ASSERT_GT(sourceSeconds, 0.9) << format.name;
        const double sourceHead = headLevel(source, sourceSpan, sourceRate);
        ASSERT_LT(sourceHead, 0.8) << format.name << ": the fixture has no fade-in";
        for (const double speed : {1.0, 0.9, 0.75, 0.6, 0.5}) {
            SCOPED_TRACE(std::string(format.name) + " at " + std::to_string(speed));
            player.setSpeed(speed);
            const std::vector<float> recording = record(player, format.file);
            const Span span = audible(recording);
            ASSERT_GE(span.first, 0) << "nothing heard";
            const double expected = sourceSeconds / speed;
            EXPECT_NEAR(span.seconds(test::kRate), expected, expected * 0.02);
            const std::int64_t length = span.last - span.first;
            EXPECT_NEAR(toneHz(recording, span.first + length / 5, span.first + length * 4 / 5),
                        440.0, 4.4);
            // The source's first 10 ms are heard: the sound begins with the fade-in, no
            // louder than the source does; a start cut short begins at full level.
            EXPECT_LT(headLevel(recording, span, test::kRate), sourceHead + 0.15);
        }
    }
}

// A change while the sound plays: the sound goes on at the new speed from where it stands
// (what the server already holds plays at the old one), neither restarting nor skipping,
// with the pitch kept on both sides of the change.
TEST_F(SpeedRecording, AChangeWhilePlayingGoesOnFromWhereTheSoundStands) {
    constexpr double kSeconds = 2.0;
    ASSERT_TRUE(test::writeWav(path("tone.wav"), 16000, 1, fadedTone(16000, 1, kSeconds)));
    struct Row {
        double from, to;
    };
    for (const Row row : {Row{1.0, 0.5}, Row{0.5, 1.0}, Row{0.75, 0.6}}) {
        SCOPED_TRACE(std::to_string(row.from) + " to " + std::to_string(row.to));
        MediaPlayer player(test::engine());
        player.setSpeed(row.from);
        double changedAt = -1;  // seconds of sound handed to the server at the change
        const std::vector<float> recording = record(player, path("tone.wav"), [&] {
            // Half a second of it played, as the server counts.
            ASSERT_TRUE(QTest::qWaitFor([&] { return player.watch().positionMs() >= 500; },
                                        testing::kHangBoundMs));
            player.setSpeed(row.to);
            // Where the change took effect, by the output's own count.
            ASSERT_TRUE(QTest::qWaitFor([&] { return player.watch().lastCommandAtMs() >= 0; },
                                        testing::kHangBoundMs));
            changedAt = double(player.watch().lastCommandAtMs()) / 1000;
        });
        const Span span = audible(recording);
        ASSERT_GE(span.first, 0) << "nothing heard";
        // Played at the first speed up to the change, the rest at the second. What the
        // stretcher holds when the change comes (two pulls, 40 ms of source) may go either
        // way.
        const double sourceAtChange = changedAt * row.from;
        const double expected = sourceAtChange >= kSeconds
                                    ? kSeconds / row.from
                                    : changedAt + (kSeconds - sourceAtChange) / row.to;
        EXPECT_NEAR(span.seconds(test::kRate), expected, expected * 0.02 + 0.04 / row.to)
            << "changed at " << changedAt << " s of the sound";
        // The pitch holds before the change and after it.
        const auto rate = std::int64_t(test::kRate);
        EXPECT_NEAR(toneHz(recording, span.first + rate / 20, span.first + rate * 4 / 10), 440.0,
                    4.4);
        EXPECT_NEAR(toneHz(recording, span.last - rate * 6 / 10, span.last - rate / 20), 440.0,
                    4.4);
    }
}

}  // namespace
}  // namespace sorvane
