// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/AudioThread.h"

#include <cstdio>
#include <exception>

#include "sound/PulseLibrary.h"

namespace sorvane {

timeval timeFromNow(std::uint64_t us) noexcept {
    timeval tv;
    pulse().gettimeofday(&tv);
    pulse().timeval_add(&tv, pa_usec_t(us));
    return tv;
}

void reportAudioThreadError(const char* givenUp) noexcept {
    // stdio rather than a stream: nothing here may throw or allocate much.
    const char* why = "an unknown exception";
    try {
        throw;
    } catch (const std::exception& error) {
        why = error.what();
    } catch (...) {
    }
    std::fprintf(stderr, "Sorvane: %s: %s\n", givenUp, why);
}

}  // namespace sorvane
