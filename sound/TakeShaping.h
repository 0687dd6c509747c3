// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace sorvane {

// Why a take was not kept. The window words these.
enum class TakeRefusal {
    None,
    NoVoice,   // silence, or a background with nothing standing out of it
    TooQuiet,  // a voice too faint for its loudness to be measured
};

// A take made ready to be a question's sound: mono, trimmed to the voice with a little
// of the background on each side, at an even loudness.
struct ShapedTake {
    TakeRefusal refusal = TakeRefusal::None;
    std::vector<float> samples;
    int rate = 0;
    // Where the kept part began in the take as recorded, in frames.
    std::size_t keptFrom = 0;
    double gainDb = 0.0;
    // How far below the even loudness the take stays because its peak came first.
    double shortOfTargetDb = 0.0;
};

// Mixes, trims and evens out a take of interleaved frames as recorded. Plain C++, for
// the window's thread once recording has stopped.
ShapedTake shapeTake(std::span<const float> interleaved, int channels, int rate);

}  // namespace sorvane
