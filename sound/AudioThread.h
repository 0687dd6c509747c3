// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

struct timeval;

namespace sorvane {

// When a timer on the audio thread's loop set now should fire: `us` microseconds on.
timeval timeFromNow(std::uint64_t us) noexcept;

// Says on standard error what was given up on the audio thread and why: the exception
// being handled. For guardAudioThread alone.
void reportAudioThreadError(const char* givenUp) noexcept;

// The one exception boundary on the audio thread. Our code runs there from libpulse's C
// callbacks, and an exception that left one would end the process, so every way in (a
// sink asking for frames, a timer, a command from the window) runs its work through
// here. Anything thrown is reported once, with `givenUp` saying what it cost; false then.
template <typename Work>
bool guardAudioThread(const char* givenUp, Work&& work) noexcept {
    try {
        work();
        return true;
    } catch (...) {
        reportAudioThreadError(givenUp);
        return false;
    }
}

}  // namespace sorvane
