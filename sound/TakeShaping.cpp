// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/TakeShaping.h"

#include <cmath>

#include "sound/TakeLoudness.h"
#include "sound/TakeTrim.h"

namespace sorvane {

// Turns a recording into a finished take: mixed to mono, cut around the voice, measured, then
// scaled. Loudness and peak are taken from the cut samples, so what was trimmed away has no say in
// the gain. Both refusals return early with no samples.
ShapedTake shapeTake(std::span<const float> interleaved, int channels, int rate) {
    ShapedTake take;
    take.rate = rate;
    std::vector<float> mono = mixToMono(interleaved, channels);
    const auto voice = findVoice(mono, rate);
    if (!voice) {
        take.refusal = TakeRefusal::NoVoice;
        return take;
    }
    const VoiceSpan kept = keptAroundVoice(*voice, mono.size(), rate);
    take.keptFrom = kept.begin;
    take.samples.assign(mono.begin() + static_cast<std::ptrdiff_t>(kept.begin),
                        mono.begin() + static_cast<std::ptrdiff_t>(kept.end));

    const double loudness = integratedLoudness(take.samples, rate);
    const double peak = samplePeakDbfs(take.samples);
    // An infinite figure has to stop here, since gainToTarget throws on it.
    if (!std::isfinite(loudness) || !std::isfinite(peak)) {
        take.refusal = TakeRefusal::TooQuiet;
        take.samples.clear();
        return take;
    }
    const LoudnessGain gain = gainToTarget(loudness, peak);
    take.gainDb = gain.gainDb;
    take.shortOfTargetDb = gain.shortOfTargetDb;
    // Decibels to an amplitude factor: -20 dB gives 0.1.
    const auto factor = static_cast<float>(std::pow(10.0, gain.gainDb / 20.0));
    for (float& s : take.samples) s *= factor;
    return take;
}

}  // namespace sorvane
