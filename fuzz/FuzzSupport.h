// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace sorvane::fuzz {

// A broken invariant ends the run, so libFuzzer keeps the input that broke it.
inline void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// One file per fuzzer process, rewritten for every input: the quiz loader reads files.
// Memory-backed when the machine has it.
inline const std::string& scratchFile() {
    static const std::string path = [] {
        char name[] = "/dev/shm/sorvane-fuzz-XXXXXX";
        char fallback[] = "/tmp/sorvane-fuzz-XXXXXX";
        int fd = mkstemp(name);
        char* chosen = name;
        if (fd < 0) {
            fd = mkstemp(fallback);
            chosen = fallback;
        }
        check(fd >= 0, "scratch file");
        close(fd);
        return std::string(chosen);
    }();
    return path;
}

}  // namespace sorvane::fuzz
