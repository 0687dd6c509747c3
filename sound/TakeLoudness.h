// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <span>

namespace sorvane {

// Every question's sound is brought to this integrated loudness (EBU R128)...
inline constexpr double kTakeLoudnessLufs = -18.0;
// ...unless a sample would then rise above this.
inline constexpr double kTakePeakDbfs = -1.0;

// The integrated loudness of a mono take in LUFS, as libebur128 measures it; for a take
// shorter than one 400 ms measuring block, the loudness over the whole take. -infinity
// for digital silence.
double integratedLoudness(std::span<const float> mono, int rate);

// The largest magnitude of any sample, in dBFS; -infinity for digital silence.
double samplePeakDbfs(std::span<const float> mono);

struct LoudnessGain {
    double gainDb = 0.0;
    // How far the take stays below kTakeLoudnessLufs because its peak came first; 0 when
    // it reaches it.
    double shortOfTargetDb = 0.0;
};

// The gain that brings a take of this loudness and peak to kTakeLoudnessLufs, limited
// so its peak stays at or below kTakePeakDbfs. Both must be finite.
LoudnessGain gainToTarget(double loudnessLufs, double peakDbfs);

}  // namespace sorvane
