// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace sorvane {

// A decoded sample as it may be played: clipped to full scale, NaN silent. Every sample
// bound for a sink, or for libsonic (whose conversion to 16 bits neither clips nor knows
// NaN), passes through this one rule.
constexpr float playable(float v) noexcept {
    if (v >= -1.0f) return v <= 1.0f ? v : 1.0f;
    return v < -1.0f ? -1.0f : 0.0f;  // NaN compares false both ways
}

}  // namespace sorvane
