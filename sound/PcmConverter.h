// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAudioDevice>
#include <QAudioFormat>
#include <QByteArray>

#include <cstdint>
#include <vector>

#include "sound/AudioDecoder.h"

namespace sorvane {

// Turns the decoder's interleaved float frames into bytes in the sink's format. When
// the sink took the file's own rate and channel count, that is only a change of sample
// type; a device that refused them gets the channels mapped and the rate changed by
// linear interpolation, which is enough for speech and beeps.
class PcmConverter {
public:
    PcmConverter(AudioFormat from, const QAudioFormat& to);

    // Converts `frames` frames from `in` and appends the result to `out`. Call with
    // consecutive blocks: the resampler carries its position from one block to the next.
    void convert(const float* in, std::int64_t frames, QByteArray& out);

    // How many sink frames `frames` source frames become (rounded up).
    std::int64_t outputFrames(std::int64_t frames) const;

private:
    void appendFrame(const float* frame, QByteArray& out) const;

    AudioFormat from_;
    QAudioFormat to_;
    bool resample_ = false;
    double step_ = 1.0;        // source frames per sink frame
    double at_ = 0.0;          // position of the next sink frame, relative to the held frame
    std::vector<float> held_;  // the last source frame of the previous block
    bool haveHeld_ = false;
    std::vector<float> mapped_;
};

// The QAudioFormat to ask a sink for: the file's own rate and channels, 16-bit samples
// (or float where 16-bit is refused); the device's preferred format as a last resort.
QAudioFormat sinkFormatFor(AudioFormat source, const QAudioDevice& device);

}  // namespace sorvane
