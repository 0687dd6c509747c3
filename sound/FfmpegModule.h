// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sound/AudioDecoder.h"
#include "sound/ByteSource.h"

namespace sorvane {

// The FFmpeg decoder module could not be loaded (missing, or its libraries are).
class FfmpegModuleMissing : public AudioDecodeError {
public:
    using AudioDecodeError::AudioDecodeError;
};

// How long the module may take to probe and open a file, and to deliver one read.
constexpr int kFfmpegTimeoutMs = 5000;

// Opens `source` with the FFmpeg decoder module, loading the module on first use; the
// decoder keeps the source. Throws FfmpegModuleMissing or AudioDecodeError.
std::unique_ptr<AudioDecoder> openFfmpegDecoder(std::shared_ptr<ByteSource> source);

// Whether the module has been loaded into this process.
bool ffmpegModuleLoaded();

// For tests: look for the module only in `folders`; an empty list restores the usual
// places (next to the program, the installed library folder, the build tree). Has no
// effect once the module is loaded.
void setFfmpegModuleFoldersForTesting(std::vector<std::string> folders);

}  // namespace sorvane
