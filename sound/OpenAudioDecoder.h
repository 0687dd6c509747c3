// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <string>

#include "sound/AudioDecoder.h"

namespace sorvane {

// Opens a local regular file: libsndfile first, then the FFmpeg module, loaded on first
// need. Throws AudioDecodeError when neither can read it or it holds no audio.
std::unique_ptr<AudioDecoder> openAudioDecoder(const std::string& path);

}  // namespace sorvane
