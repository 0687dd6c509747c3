// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace sorvane {

struct AudioFormat {
    int sampleRate = 0;
    int channels = 0;
};

// Why a sound file cannot be decoded, in the decoder's own words (sf_strerror,
// av_strerror or ours). It does not name the file: callers add that.
class AudioDecodeError : public std::runtime_error {
public:
    explicit AudioDecodeError(const std::string& reason) : std::runtime_error(reason) {}
};

// One sound file opened for decoding, or anything else that yields frames the same way
// (the feedback sound kept in memory; a stage wrapping another source). Not
// thread-safe; one reader at a time. The chooser that opens a file is
// sound/OpenAudioDecoder.h.
class AudioDecoder {
public:
    virtual ~AudioDecoder() = default;
    virtual AudioFormat format() const = 0;
    // Length in frames, or -1 when the file does not say.
    virtual std::int64_t frameCount() const = 0;
    // The length the file's header declares, in frames: more than frameCount() when the
    // data was cut short of it (what is there still plays), -1 when unknown.
    virtual std::int64_t declaredFrameCount() const { return frameCount(); }
    // Decodes up to `maxFrames` frames of interleaved 32-bit float samples into `out`
    // (room for maxFrames * channels floats). Returns the frames written; 0 at the end.
    // Throws AudioDecodeError when the data turns out to be broken.
    virtual std::int64_t read(float* out, std::int64_t maxFrames) = 0;
};

}  // namespace sorvane
