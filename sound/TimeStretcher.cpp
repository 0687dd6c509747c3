// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/TimeStretcher.h"

#include <sonic.h>

#include <algorithm>
#include <climits>
#include <new>
#include <stdexcept>
#include <utility>

#include "sound/Playable.h"

namespace sorvane {

namespace {

// Source pulled at a time while stretching, in milliseconds. libsonic gives its first
// output once it holds two of its longest pitch periods (about 31 ms at any rate), so
// two pulls start a slowed sound.
constexpr int kPullMs = 20;

}  // namespace

TimeStretcher::TimeStretcher(std::unique_ptr<AudioDecoder> source, double speed)
    : source_(std::move(source)), format_(source_->format()) {
    pullFrames_ = std::max(1, format_.sampleRate * kPullMs / 1000);
    block_.resize(std::size_t(pullFrames_ * std::max(1, format_.channels)));
    setSpeed(speed);
}

TimeStretcher::~TimeStretcher() { dropStream(); }

std::int64_t TimeStretcher::frameCount() const { return stretched_ ? -1 : source_->frameCount(); }

void TimeStretcher::dropStream() {
    if (stream_ != nullptr) sonicDestroyStream(stream_);
    stream_ = nullptr;
    draining_ = false;
}

void TimeStretcher::setSpeed(double speed) {
    if (!(speed > 0 && speed <= kMaxSpeed)) throw std::invalid_argument("speed out of range");
    if (speed == speed_) return;
    speed_ = speed;
    if (speed == 1.0) {
        if (stream_ != nullptr) {
            // What the stretcher holds comes out at 1.0, then reads go to the source again.
            sonicSetSpeed(stream_, 1.0f);
            if (!sonicFlushStream(stream_)) throw std::bad_alloc();
            draining_ = true;
        }
        return;
    }
    if (stream_ == nullptr) {
        stream_ = sonicCreateStream(format_.sampleRate, format_.channels);
        if (stream_ == nullptr) throw std::bad_alloc();
    }
    sonicSetSpeed(stream_, float(speed));
    draining_ = false;
    stretched_ = true;
}

bool TimeStretcher::feed() {
    if (sourceDone_) return false;
    std::int64_t got = 0;
    try {
        got = source_->read(block_.data(), pullFrames_);
    } catch (const AudioDecodeError&) {
        // Held back until what the source gave before has come out.
        sourceError_ = std::current_exception();
    }
    if (got <= 0) {
        sourceDone_ = true;
        return false;
    }
    // libsonic stores 16-bit samples and converts without clipping: a decoder's
    // overshoot past full scale would wrap round into a loud click, and NaN has no
    // 16-bit value at all.
    const auto end = block_.begin() + got * format_.channels;
    std::transform(block_.begin(), end, block_.begin(), playable);
    if (!sonicWriteFloatToStream(stream_, block_.data(), int(got))) throw std::bad_alloc();
    return true;
}

std::int64_t TimeStretcher::read(float* out, std::int64_t maxFrames) {
    if (maxFrames <= 0) return 0;
    for (;;) {
        if (stream_ == nullptr) {
            if (sourceDone_) break;
            // At 1.0 nothing stands between the source and the caller.
            const std::int64_t got = source_->read(out, maxFrames);
            if (got <= 0) sourceDone_ = true;
            return std::max<std::int64_t>(got, 0);
        }
        if (sonicSamplesAvailable(stream_) > 0)
            return sonicReadFloatFromStream(stream_, out,
                                            int(std::min<std::int64_t>(maxFrames, INT_MAX)));
        if (draining_) {
            dropStream();
            continue;
        }
        if (feed()) continue;
        if (flushed_) break;
        // The source has ended: what the stretcher still holds comes out, so the sound
        // ends after its last stretched sample.
        if (!sonicFlushStream(stream_)) throw std::bad_alloc();
        flushed_ = true;
    }
    if (sourceError_) std::rethrow_exception(std::exchange(sourceError_, nullptr));
    return 0;
}

}  // namespace sorvane
