// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

#include "sound/AudioDecoder.h"
#include "sound/ByteSource.h"

namespace sorvane {

// libsndfile could not open the bytes. `unrecognised` is true when it did not know the
// format at all, so another decoder's reason says more than ours.
class SndfileOpenError : public AudioDecodeError {
public:
    SndfileOpenError(const std::string& reason, bool unrecognised)
        : AudioDecodeError(reason), unrecognised_(unrecognised) {}
    bool unrecognised() const { return unrecognised_; }

private:
    bool unrecognised_;
};

// Opens `source` with libsndfile through its virtual I/O; the decoder keeps the source.
// Throws SndfileOpenError.
std::unique_ptr<AudioDecoder> openSndfileDecoder(std::shared_ptr<ByteSource> source);

}  // namespace sorvane
