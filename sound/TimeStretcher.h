// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "sound/AudioDecoder.h"

struct sonicStreamStruct;

namespace sorvane {

// A sound played slower with its pitch kept: wraps a frame source and is one itself, so
// whoever pulls frames from a decoder pulls them from this instead. At speed 1.0 reads
// go straight to the source, sample for sample; at any other speed they go through
// libsonic, made for speech. One per sound; not thread-safe (the thread that pulls
// frames also sets the speed).
class TimeStretcher : public AudioDecoder {
public:
    static constexpr double kMaxSpeed = 4.0;

    explicit TimeStretcher(std::unique_ptr<AudioDecoder> source, double speed = 1.0);
    ~TimeStretcher() override;
    TimeStretcher(const TimeStretcher&) = delete;
    TimeStretcher& operator=(const TimeStretcher&) = delete;

    // The source's rate and channels: stretching keeps both.
    AudioFormat format() const override { return format_; }
    // The source's length while nothing has been stretched, else -1: a stretched length
    // is known only once the sound has ended.
    std::int64_t frameCount() const override;
    // Stretched frames; 0 once the source has ended and everything it gave has come out.
    // A source that breaks mid-way throws its AudioDecodeError after the frames it gave
    // before have come out.
    std::int64_t read(float* out, std::int64_t maxFrames) override;

    // From where the sound stands: what has been read so far stays as it was. Speeds
    // outside (0, kMaxSpeed] are refused with std::invalid_argument.
    void setSpeed(double speed);
    double speed() const { return speed_; }

private:
    // Pulls one block from the source into the stretcher; false once the source is done.
    bool feed();
    void dropStream();

    std::unique_ptr<AudioDecoder> source_;
    AudioFormat format_;
    double speed_ = 1.0;
    sonicStreamStruct* stream_ = nullptr;  // only while stretching, or draining back to 1.0
    bool draining_ = false;                // flushed at a return to 1.0; dropped once empty
    bool sourceDone_ = false;
    bool flushed_ = false;
    bool stretched_ = false;
    std::int64_t pullFrames_ = 0;
    std::exception_ptr sourceError_;
    std::vector<float> block_;
};

}  // namespace sorvane
