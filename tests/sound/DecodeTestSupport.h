// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "sound/OpenAudioDecoder.h"

namespace sorvane::test {

inline std::string decodeFixture(const std::string& name) {
    return std::string(SORVANE_DECODE_TEST_DATA) + "/" + name;
}

struct Decoded {
    AudioFormat format;
    std::int64_t frameCount = -1;  // what the decoder announced
    std::vector<float> samples;    // interleaved
    std::int64_t frames() const {
        return format.channels > 0 ? static_cast<std::int64_t>(samples.size()) / format.channels
                                   : 0;
    }
};

// Reads the whole file in pulls of `chunkFrames`, an odd size so that pulls end in the
// middle of the decoder's own blocks.
inline Decoded decodeAll(const std::string& path, std::int64_t chunkFrames = 997) {
    auto decoder = openAudioDecoder(path);
    Decoded out;
    out.format = decoder->format();
    out.frameCount = decoder->frameCount();
    std::vector<float> chunk(static_cast<size_t>(chunkFrames * out.format.channels));
    for (;;) {
        const std::int64_t got = decoder->read(chunk.data(), chunkFrames);
        if (got == 0) {
            break;
        }
        out.samples.insert(out.samples.end(), chunk.begin(),
                           chunk.begin() + got * out.format.channels);
    }
    return out;
}

struct ToneFit {
    double amplitude = 0;  // of the best-fitting sine at the frequency
    double purity = 0;     // share of the signal's power in that sine, 0 to 1
};

// Fits a sine of `hz` to one channel between frames `first` and `last`.
inline ToneFit fitTone(const Decoded& d, int channel, double hz, std::int64_t first,
                       std::int64_t last) {
    double c = 0, s = 0, power = 0;
    const std::int64_t n = last - first;
    for (std::int64_t i = first; i < last; ++i) {
        const double x = d.samples[static_cast<size_t>(i * d.format.channels + channel)];
        const double phase =
            2 * std::numbers::pi * hz * static_cast<double>(i) / d.format.sampleRate;
        c += x * std::cos(phase);
        s += x * std::sin(phase);
        power += x * x;
    }
    ToneFit fit;
    if (n <= 0 || power <= 0) {
        return fit;
    }
    const double a = 2 * c / static_cast<double>(n);
    const double b = 2 * s / static_cast<double>(n);
    fit.amplitude = std::sqrt(a * a + b * b);
    fit.purity = (fit.amplitude * fit.amplitude / 2) / (power / static_cast<double>(n));
    return fit;
}

}  // namespace sorvane::test
