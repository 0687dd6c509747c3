// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/fakes/FakeRandom.h"

namespace sorvane::fakes {

// Queued numbers survive a new seed and are still handed out first.
void FakeRandom::seed(std::uint32_t seed) {
    lastSeed_ = seed;
    fallback_.seed(seed);
}

std::int32_t FakeRandom::next() {
    ++draws_;
    // Queued draws do not advance the fallback, so its sequence begins at the seed's first number
    // however many were queued.
    if (queued_.empty()) {
        return fallback_.next();
    }
    const std::int32_t number = queued_.front();
    queued_.pop_front();
    return number;
}

void FakeRandom::queue(std::initializer_list<std::int32_t> numbers) {
    queued_.insert(queued_.end(), numbers);
}

}  // namespace sorvane::fakes
