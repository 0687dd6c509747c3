// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The stretcher on generated sources, without a sound server: a 440 Hz tone must keep
// its frequency and last the source's length over the speed, at every speed and in both
// common formats; a speed change applies from where the sound stands; the end comes out
// whole; and at 1.0 the source's samples pass untouched.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "sound/TimeStretcher.h"
#include "support/testing/PitchMeter.h"

namespace sorvane {
namespace {

constexpr double kHz = 440;

struct Format {
    const char* name;
    int rate;
    int channels;
};
constexpr Format kFormats[] = {{"16 kHz mono", 16000, 1}, {"44.1 kHz stereo", 44100, 2}};
constexpr double kSpeeds[] = {1.0, 0.9, 0.75, 0.6, 0.5};

// Generated frames, pulled like a decoder's; it can break after a given frame.
class FakeSource : public AudioDecoder {
public:
    FakeSource(std::vector<float> samples, int rate, int channels,
               std::optional<std::int64_t> breakAt = std::nullopt)
        : samples_(std::move(samples)), format_{rate, channels}, breakAt_(breakAt) {}
    AudioFormat format() const override { return format_; }
    std::int64_t frameCount() const override { return frames(); }
    std::int64_t read(float* out, std::int64_t maxFrames) override {
        if (breakAt_ && position_ >= *breakAt_) throw AudioDecodeError("broken further in");
        std::int64_t n = std::min(maxFrames, frames() - position_);
        if (breakAt_) n = std::min(n, *breakAt_ - position_);
        std::copy_n(samples_.begin() + position_ * format_.channels, n * format_.channels, out);
        position_ += n;
        return n;
    }
    std::int64_t frames() const { return std::int64_t(samples_.size()) / format_.channels; }
    std::int64_t position() const { return position_; }

private:
    std::vector<float> samples_;
    AudioFormat format_;
    std::optional<std::int64_t> breakAt_;
    std::int64_t position_ = 0;
};

std::vector<float> tone(const Format& f, double seconds, float level = 0.5f) {
    const auto frames = std::size_t(seconds * f.rate);
    std::vector<float> out(frames * std::size_t(f.channels));
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < f.channels; ++c)
            out[i * std::size_t(f.channels) + std::size_t(c)] =
                level * float(std::sin(2 * std::numbers::pi * kHz * double(i) / f.rate));
    return out;
}

// Pulls up to `frames` frames in odd-sized reads, so reads end mid-block.
std::vector<float> pull(TimeStretcher& stretcher, std::int64_t frames) {
    const int channels = stretcher.format().channels;
    std::vector<float> out, block(std::size_t(997 * channels));
    while (frames > 0) {
        const std::int64_t got = stretcher.read(block.data(), std::min<std::int64_t>(997, frames));
        if (got == 0) break;
        out.insert(out.end(), block.begin(), block.begin() + got * channels);
        frames -= got;
    }
    return out;
}

std::vector<float> pullAll(TimeStretcher& stretcher) { return pull(stretcher, INT64_MAX); }

double seconds(const std::vector<float>& samples, const Format& f) {
    return double(samples.size()) / f.channels / f.rate;
}

// Every channel's frequency over the part from `from` seconds to 50 ms before the end.
void expectTone(const std::vector<float>& samples, const Format& f, double from) {
    const std::size_t frames = samples.size() / std::size_t(f.channels);
    for (int c = 0; c < f.channels; ++c) {
        const testing::ChannelView view{samples.data(), frames, f.channels, c};
        const double hz = testing::toneFrequency(view, f.rate, std::size_t(from * f.rate),
                                                 frames - std::size_t(0.05 * f.rate));
        EXPECT_NEAR(hz, kHz, kHz * 0.01) << "channel " << c;
    }
}

TEST(TimeStretcher, KeepsPitchAndStretchesDurationAtEverySpeedAndFormat) {
    for (const Format& f : kFormats) {
        for (const double speed : kSpeeds) {
            SCOPED_TRACE(std::string(f.name) + " at " + std::to_string(speed));
            const std::vector<float> source = tone(f, 2.0);
            TimeStretcher stretcher(std::make_unique<FakeSource>(source, f.rate, f.channels),
                                    speed);
            EXPECT_EQ(stretcher.format().sampleRate, f.rate);
            EXPECT_EQ(stretcher.format().channels, f.channels);
            const std::vector<float> out = pullAll(stretcher);
            EXPECT_NEAR(seconds(out, f), 2.0 / speed, 2.0 / speed * 0.02);
            expectTone(out, f, 0.05);
            // The sound starts at the source's first sample (libsonic keeps 16 bits).
            const std::size_t head = std::size_t(0.002 * f.rate) * std::size_t(f.channels);
            ASSERT_GE(out.size(), head);
            for (std::size_t i = 0; i < head; ++i)
                ASSERT_NEAR(out[i], source[i], 2.0 / 32767) << "sample " << i;
            if (speed == 1.0) {
                EXPECT_EQ(out, source) << "at 1.0 the samples must pass untouched";
                EXPECT_EQ(stretcher.frameCount(), std::int64_t(source.size()) / f.channels);
            } else {
                EXPECT_EQ(stretcher.frameCount(), -1);
            }
            EXPECT_EQ(pull(stretcher, 100).size(), 0u) << "more after the end";
        }
    }
}

// A slowed sound must start from little of the source: what the feed loop decodes
// before the first sample reaches the server.
TEST(TimeStretcher, FirstSlowedFramesNeedUnder50MsOfSource) {
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        auto owned = std::make_unique<FakeSource>(tone(f, 2.0), f.rate, f.channels);
        FakeSource& source = *owned;
        TimeStretcher stretcher(std::move(owned), 0.75);
        std::vector<float> block(std::size_t(256 * f.channels));
        ASSERT_GT(stretcher.read(block.data(), 256), 0);
        EXPECT_LE(double(source.position()) / f.rate, 0.05);
    }
}

TEST(TimeStretcher, SpeedChangeAppliesFromWhereTheSoundStands) {
    const Format f = kFormats[0];
    const double sourceSeconds = 4.0;
    const struct {
        double from;
        double changeAfter;  // seconds of output read before the change
        double to;
    } rows[] = {{1.0, 1.0, 0.5}, {0.5, 2.0, 1.0}, {0.75, 1.0, 0.5}, {0.6, 1.5, 0.9}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.from) + " to " + std::to_string(row.to));
        const std::vector<float> source = tone(f, sourceSeconds);
        TimeStretcher stretcher(std::make_unique<FakeSource>(source, f.rate, f.channels), row.from);
        std::vector<float> out = pull(stretcher, std::int64_t(row.changeAfter * f.rate));
        stretcher.setSpeed(row.to);
        const std::vector<float> rest = pullAll(stretcher);
        out.insert(out.end(), rest.begin(), rest.end());
        const double expected =
            row.changeAfter + (sourceSeconds - row.changeAfter * row.from) / row.to;
        EXPECT_NEAR(seconds(out, f), expected, expected * 0.02);
        expectTone(out, f, row.changeAfter + 0.05);
        if (row.to == 1.0) {
            // Back at 1.0 the stretcher leaves the path: the tail is the source's own.
            const std::size_t tail = std::size_t(f.rate);
            ASSERT_GE(out.size(), tail);
            EXPECT_TRUE(std::equal(out.end() - long(tail), out.end(), source.end() - long(tail)));
        }
    }
}

TEST(TimeStretcher, TheEndComesOutWhole) {
    // 20 ms is less than libsonic needs before its first output: only the flush at the
    // end brings it out.
    const Format f = kFormats[0];
    for (const double length : {0.02, 0.25}) {
        for (const double speed : {0.75, 0.5}) {
            SCOPED_TRACE(std::to_string(length) + " s at " + std::to_string(speed));
            TimeStretcher stretcher(
                std::make_unique<FakeSource>(tone(f, length), f.rate, f.channels), speed);
            const std::vector<float> out = pullAll(stretcher);
            EXPECT_NEAR(seconds(out, f), length / speed, length / speed * 0.02);
            // Sound up to the end (the last period fades out), not silence made up to
            // length.
            const std::size_t last = std::size_t(0.005 * f.rate);
            ASSERT_GE(out.size(), last);
            double power = 0;
            for (std::size_t i = out.size() - last; i < out.size(); ++i) power += out[i] * out[i];
            EXPECT_GT(std::sqrt(power / double(last)), 0.1);
            EXPECT_EQ(pull(stretcher, 100).size(), 0u);
        }
    }
}

TEST(TimeStretcher, BrokenSourceGivesWhatCameBeforeThenItsError) {
    const Format f = kFormats[0];
    TimeStretcher stretcher(std::make_unique<FakeSource>(tone(f, 2.0), f.rate, f.channels, f.rate),
                            0.75);
    std::vector<float> block(997);
    std::int64_t frames = 0;
    for (;;) {
        std::int64_t got = 0;
        try {
            got = stretcher.read(block.data(), 997);
        } catch (const AudioDecodeError&) {
            break;
        }
        ASSERT_GT(got, 0) << "ended without the source's error";
        frames += got;
    }
    EXPECT_NEAR(double(frames) / f.rate, 1.0 / 0.75, 0.02 / 0.75);
}

TEST(TimeStretcher, OvershootPastFullScaleDoesNotWrapRound) {
    // A decoder may overshoot; stored as 16 bits without clipping, the peaks of a tone
    // at 1.3 would turn into large samples of the other sign.
    const Format f = kFormats[0];
    TimeStretcher stretcher(std::make_unique<FakeSource>(tone(f, 0.5, 1.3f), f.rate, f.channels),
                            0.5);
    const std::vector<float> out = pullAll(stretcher);
    ASSERT_FALSE(out.empty());
    for (std::size_t i = 1; i < out.size(); ++i) {
        ASSERT_LE(std::abs(out[i]), 1.0f) << "sample " << i;
        // A 440 Hz tone moves at most 0.23 between 16 kHz samples.
        ASSERT_LT(std::abs(out[i] - out[i - 1]), 0.5f) << "sample " << i;
    }
}

TEST(TimeStretcher, RefusesSpeedsItCannotPlay) {
    TimeStretcher stretcher(std::make_unique<FakeSource>(std::vector<float>(100), 16000, 1));
    for (const double speed : {0.0, -0.5, 5.0, std::nan("")})
        EXPECT_THROW(stretcher.setSpeed(speed), std::invalid_argument) << speed;
    EXPECT_EQ(stretcher.speed(), 1.0);
}

}  // namespace
}  // namespace sorvane
