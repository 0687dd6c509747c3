// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <filesystem>
#include <span>
#include <string>

namespace sorvane {

// The name a take gets: "q" and a number of at least three digits, "q001.wav" first.
std::string takeName(int number);

// Writes a mono take as 16-bit PCM WAV into `folder` under the first takeName that no
// file there has, ignoring case as the quiz's lookup of sound names does. Never over
// an existing file: the new file is created exclusively, so a file that appears under
// the chosen name meanwhile makes it take the next number. Returns the file written;
// throws PlatformError, naming the file, when it cannot be written, and leaves no file
// behind.
std::filesystem::path writeTake(const std::filesystem::path& folder, std::span<const float> mono,
                                int rate);

}  // namespace sorvane
