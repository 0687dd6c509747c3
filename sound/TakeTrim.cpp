// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/TakeTrim.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace sorvane {

namespace {

// Finds the stretch of a recording that holds speech. mixToMono averages the channels, findVoice
// measures the level of short windows and looks for long enough runs above a threshold set from
// the take's own background, and keptAroundVoice widens the result. Positions are sample indexes
// into the mono take throughout.
constexpr double kWindowSeconds = 0.010;
// Shorter than a syllable, longer than a click, a pop or a bumped microphone.
constexpr double kShortestVoiceSeconds = 0.040;
// What counts as voice: this far above the take's background, whatever its level...
constexpr double kAboveBackgroundDb = 10.0;
// ...and never below what a 16-bit file holds as anything but silence.
constexpr double kSilenceDb = -70.0;
// The background is the level that this share of the take stays below.
constexpr double kBackgroundShare = 0.05;

// The floor keeps the logarithm finite: a window of zeros reads -140 dB.
double powerDb(double meanSquare) { return 10.0 * std::log10(std::max(meanSquare, 1e-14)); }

}  // namespace

std::vector<float> mixToMono(std::span<const float> interleaved, int channels) {
    if (channels < 1) throw std::invalid_argument("a take has at least one channel");
    // Whole frames only; leftover samples of an incomplete last frame are dropped.
    const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
    std::vector<float> mono(frames);
    const float share = 1.0f / static_cast<float>(channels);
    for (std::size_t f = 0; f < frames; ++f) {
        const float* frame = interleaved.data() + f * static_cast<std::size_t>(channels);
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c) sum += frame[c];
        mono[f] = sum * share;
    }
    return mono;
}

std::optional<VoiceSpan> findVoice(std::span<const float> mono, int rate) {
    if (rate <= 0) throw std::invalid_argument("a take has a positive rate");
    const std::size_t window = std::max<std::size_t>(1, std::lround(rate * kWindowSeconds));
    // A tail shorter than one window is not measured, so a voice ends at the last whole window at
    // the latest.
    const std::size_t windows = mono.size() / window;
    if (windows == 0) return std::nullopt;

    std::vector<double> levels(windows);
    for (std::size_t w = 0; w < windows; ++w) {
        double sum = 0.0;
        for (std::size_t i = w * window; i < (w + 1) * window; ++i) {
            sum += static_cast<double>(mono[i]) * mono[i];
        }
        levels[w] = powerDb(sum / static_cast<double>(window));
    }
    // A copy, because nth_element reorders it while the run search needs the levels in time order.
    std::vector<double> sorted = levels;
    // With 50 windows this is index 2, the third quietest; with 20 or fewer it is the quietest.
    const auto nth = sorted.begin() + static_cast<std::ptrdiff_t>(static_cast<double>(windows - 1) *
                                                                  kBackgroundShare);
    std::nth_element(sorted.begin(), nth, sorted.end());
    const double background = *nth;

    const double threshold = std::max(background + kAboveBackgroundDb, kSilenceDb);

    const std::size_t shortest =
        std::max<std::size_t>(1, std::lround(kShortestVoiceSeconds / kWindowSeconds));
    std::optional<VoiceSpan> voice;
    std::size_t runStart = 0;
    // One step past the last window, so a run that reaches the end of the take is closed too.
    for (std::size_t w = 0; w <= windows; ++w) {
        const bool loud = w < windows && levels[w] > threshold;
        if (loud) {
            if (w == 0 || levels[w - 1] <= threshold) runStart = w;
            continue;
        }
        // The check on the previous window makes this fire just where a run ends; otherwise
        // runStart would be stale and quiet windows would count towards the length.
        if (w > 0 && w - runStart >= shortest && levels[w - 1] > threshold) {
            // The first run fixes the start and later ones only move the end, so pauses between
            // words stay in. With 480-sample windows, runs over windows 10-14 and 30-39 give
            // [4800, 19200).
            if (!voice) voice = VoiceSpan{runStart * window, w * window};
            voice->end = w * window;
        }
    }
    return voice;
}

VoiceSpan keptAroundVoice(VoiceSpan voice, std::size_t takeLength, int rate) {
    const auto kept = static_cast<std::size_t>(std::lround(rate * kKeptAroundVoiceSeconds));
    // Compared before subtracting because the type is unsigned and would wrap below zero.
    return {voice.begin > kept ? voice.begin - kept : 0, std::min(takeLength, voice.end + kept)};
}

}  // namespace sorvane
