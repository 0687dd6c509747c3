// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "sound/TakeLoudness.h"
#include "support/testing/PitchMeter.h"

namespace sorvane::testing {

// A written take of the tests' known sound (a 1 kHz tone between stretches of
// silence), checked as a teacher would want it: 16-bit mono PCM, the silence at both
// ends cut to 150 +- 30 ms, the tone still at 1 kHz, evened out to the take loudness
// and under the peak limit. `rate` 0 takes whatever rate the input had.
inline void checkToneTake(const std::string& path, int rate = 0) {
    SF_INFO info{};
    SNDFILE* in = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(in, nullptr) << path;
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(info.channels, 1);
    if (rate != 0) {
        EXPECT_EQ(info.samplerate, rate);
    }
    rate = info.samplerate;
    std::vector<float> samples(static_cast<std::size_t>(info.frames));
    sf_read_float(in, samples.data(), info.frames);
    sf_close(in);

    std::size_t first = samples.size(), last = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::fabs(samples[i]) > 0.01f) {
            first = std::min(first, i);
            last = i;
        }
    }
    ASSERT_LT(first, last);
    EXPECT_NEAR(double(first) / rate, 0.150, 0.030);
    EXPECT_NEAR(double(samples.size() - 1 - last) / rate, 0.150, 0.030);
    const ChannelView view{samples.data(), samples.size(), 1, 0};
    EXPECT_NEAR(toneFrequency(view, rate, first, last), 1000.0, 10.0);
    EXPECT_NEAR(integratedLoudness(samples, rate), kTakeLoudnessLufs, 0.5);
    EXPECT_LE(samplePeakDbfs(samples), kTakePeakDbfs);
}

}  // namespace sorvane::testing
