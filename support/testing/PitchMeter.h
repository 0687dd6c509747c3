// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace sorvane::testing {

// One channel of interleaved frames, as a view.
struct ChannelView {
    const float* samples = nullptr;
    std::size_t frames = 0;
    int channels = 1;
    int channel = 0;
    float operator[](std::size_t frame) const {
        return samples[frame * std::size_t(channels) + std::size_t(channel)];
    }
};

// The mean frequency of a steady tone between frames `first` and `last`: whole cycles
// counted between the first and the last rising zero crossing (placed between samples
// by linear interpolation), over the time between them. A crossing counts only after
// the signal has gone below -threshold, so a splice's small wobble is not a cycle.
// Returns 0 when fewer than two cycles are found.
inline double toneFrequency(const ChannelView& view, double rate, std::size_t first,
                            std::size_t last, float threshold = 0.05f) {
    last = std::min(last, view.frames);
    double firstCrossing = -1, lastCrossing = -1;
    long cycles = -1;
    bool armed = false;
    for (std::size_t i = first + 1; i < last; ++i) {
        const float a = view[i - 1], b = view[i];
        if (b < -threshold) armed = true;
        if (armed && a < 0 && b >= 0) {
            const double at = double(i - 1) + double(-a) / double(b - a);
            if (firstCrossing < 0) firstCrossing = at;
            lastCrossing = at;
            ++cycles;
            armed = false;
        }
    }
    if (cycles < 2 || lastCrossing <= firstCrossing) return 0;
    return double(cycles) * rate / (lastCrossing - firstCrossing);
}

// The median fundamental of the voiced parts of speech, in Hz (0 when nothing is
// voiced): normalised autocorrelation over 40 ms frames every 10 ms, between 60 and
// 400 Hz, a frame counting as voiced when its best lag correlates above 0.7 and it is
// within 30 dB of the loudest frame.
inline double speechPitch(const ChannelView& view, double rate) {
    const std::size_t frame = std::size_t(rate * 0.04);
    const std::size_t hop = std::size_t(rate * 0.01);
    const std::size_t minLag = std::size_t(rate / 400), maxLag = std::size_t(rate / 60);
    if (view.frames < frame + maxLag) return 0;
    std::vector<double> energies;
    for (std::size_t at = 0; at + frame + maxLag <= view.frames; at += hop) {
        double e = 0;
        for (std::size_t i = 0; i < frame; ++i) e += double(view[at + i]) * view[at + i];
        energies.push_back(e);
    }
    const double loudest = *std::max_element(energies.begin(), energies.end());
    std::vector<double> pitches;
    for (std::size_t k = 0; k < energies.size(); ++k) {
        if (energies[k] < loudest * 1e-3 || energies[k] <= 0) continue;
        const std::size_t at = k * hop;
        std::vector<double> r(maxLag + 2, 0.0);
        for (std::size_t lag = minLag - 1; lag <= maxLag + 1; ++lag) {
            double ab = 0, bb = 0;
            for (std::size_t i = 0; i < frame; ++i) {
                ab += double(view[at + i]) * view[at + i + lag];
                bb += double(view[at + i + lag]) * view[at + i + lag];
            }
            r[lag] = bb > 0 ? ab / std::sqrt(energies[k] * bb) : 0;
        }
        std::size_t best = minLag;
        for (std::size_t lag = minLag; lag <= maxLag; ++lag)
            if (r[lag] > r[best]) best = lag;
        if (r[best] < 0.7) continue;
        // The peak between samples, from a parabola through it and its neighbours.
        const double y0 = r[best - 1], y1 = r[best], y2 = r[best + 1];
        const double curve = y0 - 2 * y1 + y2;
        const double shift = curve < 0 ? 0.5 * (y0 - y2) / curve : 0;
        pitches.push_back(rate / (double(best) + shift));
    }
    if (pitches.empty()) return 0;
    std::nth_element(pitches.begin(), pitches.begin() + long(pitches.size() / 2), pitches.end());
    return pitches[pitches.size() / 2];
}

}  // namespace sorvane::testing
