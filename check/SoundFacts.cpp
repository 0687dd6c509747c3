// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "check/SoundFacts.h"

#include <cmath>
#include <vector>

#include "sound/OpenAudioDecoder.h"

namespace sorvane::check {

// Decodes a sound from start to end in chunks, counting frames and tracking the loudest sample,
// then derives both lengths from the sample rate. An AudioDecodeError ends up as the error text
// instead of reaching the caller.
SoundFacts decodeSoundFacts(const std::string& path) {
    SoundFacts facts;
    try {
        const std::unique_ptr<AudioDecoder> decoder = openAudioDecoder(path);
        const AudioFormat format = decoder->format();
        if (format.sampleRate <= 0 || format.channels <= 0) {
            facts.error = "no audio stream";
            return facts;
        }
        constexpr std::int64_t kChunkFrames = 4096;
        std::vector<float> buffer(static_cast<std::size_t>(kChunkFrames * format.channels));
        for (;;) {
            const std::int64_t frames = decoder->read(buffer.data(), kChunkFrames);
            if (frames <= 0) break;
            facts.frames += frames;
            const auto samples = static_cast<std::size_t>(frames * format.channels);
            for (std::size_t i = 0; i < samples; ++i) {
                facts.peak = std::max(facts.peak, static_cast<double>(std::fabs(buffer[i])));
            }
        }
        // A frame covers all channels at once, so 88200 frames at 44100 per second are 2 seconds,
        // mono or stereo.
        facts.seconds = static_cast<double>(facts.frames) / format.sampleRate;
        facts.declaredFrames = decoder->declaredFrameCount();
        facts.declaredSeconds = static_cast<double>(facts.declaredFrames) / format.sampleRate;
        // Set last: a decoder that throws halfway leaves this false, though frames and peak may
        // already hold partial values.
        facts.decoded = true;
    } catch (const AudioDecodeError& error) {
        facts.error = error.what();
    }
    return facts;
}

}  // namespace sorvane::check
