// SPDX-FileCopyrightText: 2027 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/PulseLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace sorvane {

namespace {

// The soname of the library the headers describe (Debian's libpulse0).
constexpr const char* kPulseSoname = "libpulse.so.0";

[[noreturn]] void cannotOpenPulse(const char* what) {
    const char* why = dlerror();
    std::fprintf(stderr, "Sorvane: cannot start the audio thread: %s: %s\n", what,
                 why ? why : "not found");
    std::abort();
}

PulseLibrary openPulseLibrary() {
    // Kept open for the life of the process: the audio thread runs inside it.
    void* handle = dlopen(kPulseSoname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) cannotOpenPulse(kPulseSoname);
    PulseLibrary library;
#define SORVANE_PULSE_RESOLVE(name)                                                      \
    library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, "pa_" #name)); \
    if (!library.name) cannotOpenPulse("pa_" #name);
    SORVANE_PULSE_FUNCTIONS(SORVANE_PULSE_RESOLVE)
#undef SORVANE_PULSE_RESOLVE
    return library;
}

}  // namespace

const PulseLibrary& pulse() {
    static const PulseLibrary library = openPulseLibrary();
    return library;
}

}  // namespace sorvane
