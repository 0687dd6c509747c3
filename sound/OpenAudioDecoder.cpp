// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/OpenAudioDecoder.h"

#include "sound/ByteSource.h"
#include "sound/DecodeReasons.h"
#include "sound/FfmpegModule.h"
#include "sound/SndfileDecoder.h"

namespace sorvane {

std::unique_ptr<AudioDecoder> openAudioDecoder(const std::string& path) {
    auto source = std::make_shared<FileSource>(path);
    if (source->size() == 0) {
        throw AudioDecodeError(englishReason(DecodeFailure::Empty));
    }
    try {
        return openSndfileDecoder(source);
    } catch (const SndfileOpenError& sndfileError) {
        // libsndfile is cheap and reads the common formats; FFmpeg's module is loaded
        // only for the rest. When libsndfile knew the format but found it broken, its
        // reason is the one to show.
        try {
            return openFfmpegDecoder(source);
        } catch (const AudioDecodeError& ffmpegError) {
            throw AudioDecodeError(sndfileError.unrecognised() ? ffmpegError.what()
                                                               : sndfileError.what());
        }
    }
}

}  // namespace sorvane
