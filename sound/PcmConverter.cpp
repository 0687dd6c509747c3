// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/PcmConverter.h"

#include <QAudioDevice>

#include <algorithm>
#include <cmath>

namespace sorvane {

namespace {

// Picks a sample format for an output device and turns blocks of interleaved float frames into
// bytes of that format. convert() sends each frame straight to appendFrame() when the rates match,
// and otherwise builds new frames by interpolation first. appendFrame() then maps the channels,
// clips and appends each sample in the machine's byte order. The resampler's position and last
// source frame outlive a call, so one converter serves one stream, fed in order.
template <typename T>
void appendSample(QByteArray& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

// The fallback may differ from the source in rate, channels and sample type at once, so callers
// must convert to the format returned here, not the one they hoped for.
QAudioFormat sinkFormatFor(AudioFormat source, const QAudioDevice& device) {
    QAudioFormat format;
    format.setSampleRate(source.sampleRate);
    format.setChannelCount(source.channels);
    for (const QAudioFormat::SampleFormat sample : {QAudioFormat::Int16, QAudioFormat::Float}) {
        format.setSampleFormat(sample);
        if (device.isFormatSupported(format)) {
            return format;
        }
    }
    return device.preferredFormat();
}

PcmConverter::PcmConverter(AudioFormat from, const QAudioFormat& to)
    : from_(from), to_(to), held_(std::size_t(std::max(1, from.channels))) {
    resample_ = to.sampleRate() != from.sampleRate;
    if (resample_ && to.sampleRate() > 0) {
        step_ = double(from.sampleRate) / to.sampleRate();
    }
    mapped_.resize(std::size_t(std::max(1, to.channelCount())));
}

// An upper bound for sizing buffers, not an exact count: from 22050 to 44100 Hz `step_` is 0.5, so
// 100 frames give 201.
std::int64_t PcmConverter::outputFrames(std::int64_t frames) const {
    return resample_ ? std::int64_t(std::ceil(double(frames) / step_)) + 1 : frames;
}

void PcmConverter::appendFrame(const float* frame, QByteArray& out) const {
    const int inChannels = from_.channels;
    const int outChannels = to_.channelCount();
    for (int c = 0; c < outChannels; ++c) {
        float v;
        if (outChannels == inChannels) {
            v = frame[c];
        } else if (outChannels == 1) {
            float sum = 0;
            for (int i = 0; i < inChannels; ++i) sum += frame[i];
            v = sum / float(inChannels);
        } else {
            // Stereo into six channels repeats as 0, 1, 0, 1, 0, 1; six into stereo keeps the
            // first two and drops the rest.
            v = frame[c % inChannels];
        }
        v = std::clamp(v, -1.0f, 1.0f);
        switch (to_.sampleFormat()) {
            case QAudioFormat::UInt8:
                appendSample(out, quint8(std::lround(v * 127.0f) + 128));
                break;
            case QAudioFormat::Int16:
                appendSample(out, qint16(std::lround(v * 32767.0f)));
                break;
            // Scaled in double because a float would round 2147483647 up to 2147483648, which
            // overflows at full scale.
            case QAudioFormat::Int32:
                appendSample(out, qint32(std::llround(double(v) * 2147483647.0)));
                break;
            case QAudioFormat::Float:
                appendSample(out, v);
                break;
            default:
                break;
        }
    }
}

void PcmConverter::convert(const float* in, std::int64_t frames, QByteArray& out) {
    const int channels = from_.channels;
    if (!resample_) {
        out.reserve(out.size() + frames * to_.bytesPerFrame());
        for (std::int64_t f = 0; f < frames; ++f) {
            appendFrame(in + f * channels, out);
        }
        return;
    }
    // Position `at_` counts source frames: 0 is the frame held from the previous block,
    // 1 the first of this one.
    std::vector<float> frame(std::size_t(channels), 0.0f);
    const auto sourceFrame = [&](std::int64_t i) -> const float* {
        return i < 0 ? held_.data() : in + i * channels;
    };
    if (!haveHeld_ && frames > 0) {
        std::copy(in, in + channels, held_.begin());
        haveHeld_ = true;
        at_ = 1.0;  // the first sink frame is the first source frame itself
    }
    // With `step_` 0.5, a first block of 4 frames is read at 1, 1.5 up to 3.5, giving 6 sink
    // frames. `at_` ends at 4 and is carried over as 0, so the next block starts on the held
    // frame.
    while (true) {
        const auto left = std::int64_t(std::floor(at_)) - 1;
        const double weight = at_ - std::floor(at_);
        if (left + 1 >= frames) {
            break;
        }
        const float* a = sourceFrame(left);
        const float* b = sourceFrame(left + 1);
        for (int c = 0; c < channels; ++c) {
            frame[std::size_t(c)] = float(a[c] + (b[c] - a[c]) * weight);
        }
        appendFrame(frame.data(), out);
        at_ += step_;
    }
    // An empty block must leave the held frame and the position as they are.
    if (frames > 0) {
        std::copy(in + (frames - 1) * channels, in + frames * channels, held_.begin());
        at_ -= double(frames);
    }
}

}  // namespace sorvane
