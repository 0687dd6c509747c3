// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/SpeechMaterial.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "sound/AudioDecoder.h"
#include "sound/OpenAudioDecoder.h"

namespace sorvane::bench {

// The first file fixes the rate, and the decoded samples of all four are joined in `once`, which
// is then copied as often as the length needs.
Material sampleSpeech(const std::string& examplesFolder, double seconds) {
    Material out;
    std::vector<float> once;
    for (const char* name : {"q1.ogg", "q2.ogg", "q3.ogg", "q4.ogg"}) {
        auto decoder = openAudioDecoder(examplesFolder + "/" + name);
        const AudioFormat format = decoder->format();
        // `out.rate` is still 0 for the first file, so only its channel count can fail. Later
        // files must match its rate because the samples are joined without resampling.
        if (format.channels != 1 || (out.rate != 0 && out.rate != format.sampleRate))
            throw std::runtime_error(std::string(name) + ": not mono at the others' rate");
        out.rate = format.sampleRate;
        out.channels = 1;
        std::vector<float> block(4096);
        // With one channel a frame is one sample, so `got` counts both. Only that many are
        // appended, as a short read leaves older samples in the rest of the block.
        while (const std::int64_t got = decoder->read(block.data(), 4096))
            once.insert(once.end(), block.begin(), block.begin() + got);
    }
    const std::size_t wanted = seconds > 0 ? std::size_t(seconds * out.rate) : once.size();
    while (out.samples.size() < wanted) {
        // The last copy is cut to fit: 60 s at 16000 Hz ends at exactly 960,000 samples, even in
        // mid-word.
        const std::size_t take = std::min(once.size(), wanted - out.samples.size());
        out.samples.insert(out.samples.end(), once.begin(), once.begin() + long(take));
    }
    return out;
}

Material convertTo(const Material& mono, int rate, int channels) {
    Material out;
    out.rate = rate;
    out.channels = channels;
    const std::size_t frames = std::size_t(double(mono.frames()) * rate / mono.rate);
    out.samples.resize(frames * std::size_t(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        // Going from 16000 to 44100 Hz, output frame 100 lies at source position 36.28, so it
        // takes frame 36 plus 0.28 of the step to frame 37.
        const double at = double(i) * mono.rate / rate;
        const std::size_t k = std::size_t(at);
        const double f = at - double(k);
        // Both indices are held at the last frame, since `k + 1` can pass the end. Empty input
        // gives `frames` 0, so the subtraction is never reached.
        const float a = mono.samples[std::min(k, mono.frames() - 1)];
        const float b = mono.samples[std::min(k + 1, mono.frames() - 1)];
        const float v = float(a + (b - a) * f);
        for (int c = 0; c < channels; ++c)
            out.samples[i * std::size_t(channels) + std::size_t(c)] = v;
    }
    return out;
}

Material tone(double hz, double seconds, int rate, int channels) {
    Material out;
    out.rate = rate;
    out.channels = channels;
    const std::size_t frames = std::size_t(seconds * rate);
    out.samples.resize(frames * std::size_t(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        const auto v = float(0.5 * std::sin(2 * std::numbers::pi * hz * double(i) / rate));
        for (int c = 0; c < channels; ++c)
            out.samples[i * std::size_t(channels) + std::size_t(c)] = v;
    }
    return out;
}

}  // namespace sorvane::bench
