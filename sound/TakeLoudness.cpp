// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/TakeLoudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>

namespace sorvane {

namespace {

// Measures a mono take and works out the gain that evens its level. integratedLoudness runs the
// samples through a libebur128 state, which StateFree destroys on every way out, exceptions
// included, and samplePeakDbfs scans them directly. gainToTarget combines the two figures and
// throws on an infinite one, so silence has to be sorted out before it is called.
struct StateFree {
    void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};

}  // namespace

double integratedLoudness(std::span<const float> mono, int rate) {
    if (rate <= 0) throw std::invalid_argument("a take has a positive rate");
    const double seconds = static_cast<double>(mono.size()) / rate;
    // Rounded up so the window covers the last partial millisecond: 4801 samples at 48000 Hz ask
    // for 101 ms.
    const auto wholeTakeMs = static_cast<unsigned long>(std::ceil(seconds * 1000.0));
    std::unique_ptr<ebur128_state, StateFree> state(
        ebur128_init(1, static_cast<unsigned long>(rate), EBUR128_MODE_I));
    if (!state) throw std::bad_alloc();
    if (ebur128_add_frames_float(state.get(), mono.data(), mono.size()) != EBUR128_SUCCESS) {
        throw std::bad_alloc();
    }
    // An empty take enters neither branch below and returns this.
    double loudness = -std::numeric_limits<double>::infinity();
    if (seconds >= 0.4) {
        ebur128_loudness_global(state.get(), &loudness);
    } else if (wholeTakeMs > 0) {
        // Shorter than one gating block, it has no integrated loudness: the loudness over
        // the whole take stands in (the measure keeps the last 400 ms, all of it).
        ebur128_loudness_window(state.get(), wholeTakeMs, &loudness);
    }
    return loudness;
}

double samplePeakDbfs(std::span<const float> mono) {
    float peak = 0.0f;
    for (float s : mono) peak = std::max(peak, std::fabs(s));
    return peak > 0.0f ? 20.0 * std::log10(peak) : -std::numeric_limits<double>::infinity();
}

LoudnessGain gainToTarget(double loudnessLufs, double peakDbfs) {
    if (!std::isfinite(loudnessLufs) || !std::isfinite(peakDbfs)) {
        throw std::invalid_argument("silence has no gain to a loudness");
    }
    const double wanted = kTakeLoudnessLufs - loudnessLufs;
    const double allowed = kTakePeakDbfs - peakDbfs;
    // At -30 LUFS with a -6 dBFS peak, 12 dB is wanted but 5 allowed: the result is {5, 7}.
    if (wanted <= allowed) return {wanted, 0.0};
    return {allowed, wanted - allowed};
}

}  // namespace sorvane
