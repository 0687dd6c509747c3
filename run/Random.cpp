// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "run/Random.h"

namespace sorvane {

void SeededRandom::seed(std::uint32_t seed) { engine_.seed(seed); }

// The engine gives 32 bits; the top 31 keep every number below 2^31.
std::int32_t SeededRandom::next() { return static_cast<std::int32_t>(engine_() >> 1); }

}  // namespace sorvane
