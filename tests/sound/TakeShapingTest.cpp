// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A recorded take made ready to be a question's sound, on synthetic takes whose voice
// lies where the test put it: trimmed to that voice, evened out, or refused.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "sound/TakeLoudness.h"
#include "sound/TakeShaping.h"
#include "sound/TakeTrim.h"

namespace sorvane {
namespace {

constexpr double kPi = 3.14159265358979323846;

double dbToAmplitude(double db) { return std::pow(10.0, db / 20.0); }

// One channel of a take under construction, at a fixed rate.
struct Track {
    int rate;
    std::vector<float> samples;

    Track(int rateHz, double seconds)
        : rate(rateHz), samples(static_cast<std::size_t>(std::lround(seconds * rateHz))) {}

    std::size_t at(double seconds) const {
        return std::min(samples.size(), static_cast<std::size_t>(std::lround(seconds * rate)));
    }
    // A tone of this peak level from `from` to `to`, with 5 ms ramps so it has no click.
    Track& tone(double from, double to, double hz, double peakDbfs) {
        const double amplitude = dbToAmplitude(peakDbfs);
        const double ramp = 0.005 * rate;
        const std::size_t a = at(from), b = at(to);
        for (std::size_t i = a; i < b; ++i) {
            const double edge = std::min({1.0, double(i - a) / ramp, double(b - i) / ramp});
            samples[i] += static_cast<float>(amplitude * edge *
                                             std::sin(2.0 * kPi * hz * double(i - a) / rate));
        }
        return *this;
    }
    // White noise of this RMS level over the whole track: a room's background.
    Track& noise(double rmsDbfs, unsigned seed) {
        std::mt19937 random(seed);
        std::normal_distribution<float> normal(0.0f, static_cast<float>(dbToAmplitude(rmsDbfs)));
        for (float& s : samples) s += normal(random);
        return *this;
    }
    // Samples pinned at full scale: a click, or a pop that clipped.
    Track& clipped(double from, double to) {
        for (std::size_t i = at(from); i < at(to); ++i) samples[i] = 1.0f;
        return *this;
    }
    Track& add(const std::vector<float>& other, double from) {
        for (std::size_t i = 0; i < other.size() && at(from) + i < samples.size(); ++i) {
            samples[at(from) + i] += other[i];
        }
        return *this;
    }
};

std::vector<float> interleave(const Track& left, const Track& right) {
    std::vector<float> frames;
    for (std::size_t i = 0; i < left.samples.size(); ++i) {
        frames.push_back(left.samples[i]);
        frames.push_back(right.samples[i]);
    }
    return frames;
}

std::vector<float> readMono(const std::string& path, int* rate) {
    SF_INFO info{};
    SNDFILE* in = sf_open(path.c_str(), SFM_READ, &info);
    if (!in) return {};
    std::vector<float> samples(static_cast<std::size_t>(info.frames));
    sf_read_float(in, samples.data(), info.frames);
    sf_close(in);
    *rate = info.samplerate;
    return samples;
}

// The spoken sentence of the fixture, with where its voice lies: from the first to the
// last sample above 1% of its peak.
struct Speech {
    std::vector<float> samples;
    int rate = 0;
    double voiceFrom = 0, voiceTo = 0;
};

Speech loadSpeech() {
    Speech speech;
    speech.samples = readMono(SORVANE_SOUND_TEST_DATA "/speech.wav", &speech.rate);
    float peak = 0;
    for (float s : speech.samples) peak = std::max(peak, std::fabs(s));
    std::size_t first = speech.samples.size(), last = 0;
    for (std::size_t i = 0; i < speech.samples.size(); ++i) {
        if (std::fabs(speech.samples[i]) > 0.01f * peak) {
            first = std::min(first, i);
            last = i;
        }
    }
    speech.voiceFrom = double(first) / speech.rate;
    speech.voiceTo = double(last + 1) / speech.rate;
    return speech;
}

struct TakeCase {
    std::string name;
    std::function<std::vector<float>()> frames;  // interleaved
    int channels;
    int rate;
    TakeRefusal refusal;
    double voiceFrom = 0, voiceTo = 0;  // seconds into the take
    bool peakComesFirst = false;
};

// Named, so a failure and ctest's list say which take.
void PrintTo(const TakeCase& c, std::ostream* out) { *out << c.name; }

constexpr double kEdgeTolerance = 0.030;

std::vector<TakeCase> takeCases() {
    std::vector<TakeCase> cases;
    cases.push_back(
        {"SilenceOnly", [] { return Track(48000, 2.0).samples; }, 1, 48000, TakeRefusal::NoVoice});
    cases.push_back({"BackgroundOnly", [] { return Track(48000, 2.0).noise(-50, 1).samples; }, 1,
                     48000, TakeRefusal::NoVoice});
    cases.push_back(
        {"ClickAtStart",
         [] { return Track(48000, 3.0).clipped(0.050, 0.051).tone(1.0, 2.0, 440, -20).samples; }, 1,
         48000, TakeRefusal::None, 1.0, 2.0});
    cases.push_back({"VeryQuiet", [] { return Track(44100, 3.0).tone(0.8, 1.8, 300, -60).samples; },
                     1, 44100, TakeRefusal::None, 0.8, 1.8});
    // A quiet voice whose one pop clipped: raised to the even loudness, the pop would
    // clip again, so its peak comes first.
    cases.push_back(
        {"Clipping",
         [] { return Track(48000, 3.0).tone(0.6, 2.2, 300, -30).clipped(1.2, 1.201).samples; }, 1,
         48000, TakeRefusal::None, 0.6, 2.2, true});
    cases.push_back({"TooLoud",
                     [] {
                         Track t(48000, 3.0);
                         t.tone(0.5, 2.5, 200, 10);
                         for (float& s : t.samples) s = std::clamp(s, -1.0f, 1.0f);
                         return t.samples;
                     },
                     1, 48000, TakeRefusal::None, 0.5, 2.5});
    // Each channel holds part of the voice: the mix has all of it.
    cases.push_back({"Stereo",
                     [] {
                         Track left(48000, 3.0), right(48000, 3.0);
                         left.tone(0.7, 1.6, 440, -20);
                         right.tone(1.3, 2.4, 330, -20);
                         return interleave(left, right);
                     },
                     2, 48000, TakeRefusal::None, 0.7, 2.4});
    {
        const Speech speech = loadSpeech();
        const double lead = 1.0;
        cases.push_back({"SpeechOverRoomNoise",
                         [speech, lead] {
                             Track take(speech.rate,
                                        lead + double(speech.samples.size()) / speech.rate + 1.0);
                             return take.noise(-50, 2).add(speech.samples, lead).samples;
                         },
                         // Speech peaks stand about 17 dB above its loudness: the
                         // sentence's peak comes a little before the even loudness.
                         1, speech.rate, TakeRefusal::None, lead + speech.voiceFrom,
                         lead + speech.voiceTo, true});
    }
    return cases;
}

class TakeShapingTest : public ::testing::TestWithParam<TakeCase> {};

TEST_P(TakeShapingTest, TrimsToTheVoiceAndEvensOutOrRefuses) {
    const TakeCase& c = GetParam();
    const std::vector<float> frames = c.frames();
    ASSERT_FALSE(frames.empty());
    const ShapedTake take = shapeTake(frames, c.channels, c.rate);

    ASSERT_EQ(take.refusal, c.refusal);
    if (c.refusal != TakeRefusal::None) {
        EXPECT_TRUE(take.samples.empty());
        return;
    }
    EXPECT_EQ(take.rate, c.rate);
    const double kept = kKeptAroundVoiceSeconds;
    const double from = double(take.keptFrom) / c.rate;
    const double to = from + double(take.samples.size()) / c.rate;
    EXPECT_NEAR(from, c.voiceFrom - kept, kEdgeTolerance);
    EXPECT_NEAR(to, c.voiceTo + kept, kEdgeTolerance);

    const double peak = samplePeakDbfs(take.samples);
    EXPECT_LE(peak, kTakePeakDbfs + 1e-4);
    const double loudness = integratedLoudness(take.samples, c.rate);
    if (c.peakComesFirst) {
        EXPECT_GT(take.shortOfTargetDb, 0.0);
        EXPECT_NEAR(peak, kTakePeakDbfs, 1e-3);
        EXPECT_NEAR(loudness, kTakeLoudnessLufs - take.shortOfTargetDb, 0.1);
    } else {
        EXPECT_EQ(take.shortOfTargetDb, 0.0);
        EXPECT_NEAR(loudness, kTakeLoudnessLufs, 0.1);
    }
}

INSTANTIATE_TEST_SUITE_P(Takes, TakeShapingTest, ::testing::ValuesIn(takeCases()),
                         [](const auto& info) { return info.param.name; });

// A take shorter than one 400 ms block of the loudness measure still has a loudness.
TEST(TakeLoudnessTest, ShortTakeIsMeasuredWhole) {
    Track take(48000, 0.3);
    take.tone(0.0, 0.3, 1000, -20);
    const double loudness = integratedLoudness(take.samples, 48000);
    // The measure's calibration: a 1 kHz sine reads 3.01 dB under its peak.
    EXPECT_NEAR(loudness, -20 - 3.01, 0.5);
}

}  // namespace
}  // namespace sorvane
