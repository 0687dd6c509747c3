// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <random>

namespace sorvane {

// Where the run's random numbers come from: non-negative integers below 2^31, used
// modulo 2 for the button order and modulo the question total for RANDOM.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Starts the sequence afresh: the same seed gives the same numbers.
    virtual void seed(std::uint32_t seed) = 0;
    virtual std::int32_t next() = 0;
};

// The program's source, one per run, seeded by the run when the window is created.
class SeededRandom : public RandomSource {
public:
    void seed(std::uint32_t seed) override;
    std::int32_t next() override;

private:
    std::mt19937 engine_;
};

}  // namespace sorvane
