// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>

namespace sorvane::check {

// What decoding a sound file found.
struct SoundFacts {
    bool decoded = false;
    std::string error;  // why it could not be decoded
    double seconds = 0;
    std::int64_t frames = 0;
    // What the file's header declares; more than `frames` when its data was cut short.
    std::int64_t declaredFrames = -1;
    double declaredSeconds = 0;
    double peak = 0;  // largest absolute sample, 1.0 being full scale
};

// Decodes the whole file with the sound layer's decoder: its length and loudest sample.
SoundFacts decodeSoundFacts(const std::string& path);

}  // namespace sorvane::check
