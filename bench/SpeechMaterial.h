// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

namespace sorvane::bench {

// Interleaved float frames at a rate and channel count.
struct Material {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;
    std::size_t frames() const { return channels > 0 ? samples.size() / std::size_t(channels) : 0; }
    double seconds() const { return rate > 0 ? double(frames()) / rate : 0; }
};

// The sample quiz's spoken questions (16 kHz mono), one after another, repeated until
// the material lasts `seconds` (0: each once). Throws when a file cannot be decoded.
Material sampleSpeech(const std::string& examplesFolder, double seconds = 0);

// The same material at another rate and channel count: linear interpolation, each
// channel a copy. Good enough to give a stretcher the work of that format.
Material convertTo(const Material& mono, int rate, int channels);

// A steady sine at amplitude 0.5 on every channel.
Material tone(double hz, double seconds, int rate, int channels);

}  // namespace sorvane::bench
