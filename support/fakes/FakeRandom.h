// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>

#include "run/Random.h"

namespace sorvane::fakes {

// A random source whose next numbers a test sets: queued numbers come first, in order;
// after them the program's own source takes over from the last seed. It counts draws and
// remembers the last seed.
class FakeRandom : public RandomSource {
public:
    void seed(std::uint32_t seed) override;
    std::int32_t next() override;

    void queue(std::initializer_list<std::int32_t> numbers);
    void queue(std::int32_t number) { queued_.push_back(number); }
    int draws() const { return draws_; }
    std::optional<std::uint32_t> lastSeed() const { return lastSeed_; }

private:
    SeededRandom fallback_;
    std::deque<std::int32_t> queued_;
    int draws_ = 0;
    std::optional<std::uint32_t> lastSeed_;
};

}  // namespace sorvane::fakes
