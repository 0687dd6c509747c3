// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/PulseSink.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "sound/AudioThread.h"
#include "sound/PulseLibrary.h"

namespace sorvane {

namespace {

// What the server holds of the stream ahead of what it plays: the time the audio thread
// and the server may fall behind on a busy machine without a hole. 100 ms left holes
// on a machine running three times as many programs as it has processors; 200 ms held.
// A sound still starts at once (the first request is filled whole); only a change made
// to the stream's frames is heard this much later.
constexpr pa_usec_t kTargetBufferUs = 200000;

// What is kept of the frames written, for a fade to continue: more than the server holds
// of the stream ahead of what it plays, in its queue (200 ms) and in its sink (a null
// sink with rewinds held another 35-155 ms of it).
constexpr pa_usec_t kRecentUs = 500000;
// A stopped sound falls to silence over this long, along half a cosine: short enough to
// be heard as a stop, long enough not to be heard as a click.
constexpr pa_usec_t kRampUs = 5000;
// How far ahead of what the server has taken a fade is placed: it must arrive before the
// server takes that far, a round trip on a busy machine. Also how long after the fade
// the stream is kept: a sink that rewinds takes back what it had not played of a stream
// that goes, and the server's count of what it played runs a few ms ahead.
constexpr pa_usec_t kRoundTripUs = 10000;
// How often the server is asked whether the fade has been played, and the longest a
// stopped stream is kept for its fade to be heard.
constexpr pa_usec_t kFadePollUs = 5000;
constexpr pa_usec_t kFadeBoundUs = 400000;

}  // namespace

PulseSink::PulseSink(pa_context* context, pa_mainloop_api* api, AudioFormat format,
                     SinkClient& client)
    : client_(client),
      api_(api),
      rate_(format.sampleRate),
      channels_(std::max(1, format.channels)),
      frameBytes_(sizeof(float) * std::size_t(std::max(1, format.channels))) {
    pa_sample_spec sampleSpec;
    sampleSpec.format = PA_SAMPLE_FLOAT32NE;
    sampleSpec.rate = format.sampleRate > 0 ? std::uint32_t(format.sampleRate) : 0;
    sampleSpec.channels = format.channels > 0 && format.channels <= int(PA_CHANNELS_MAX)
                              ? std::uint8_t(format.channels)
                              : 0;
    if (!pulse().sample_spec_valid(&sampleSpec)) {
        failed_ = true;
        return;
    }
    // Allocated here: the audio thread's callbacks cannot report a failure to allocate.
    recent_.assign(std::size_t(framesIn(kRecentUs) * channels_), 0.0f);
    scratch_.resize(recent_.size());
    stream_ = pulse().stream_new(context, "Sorvane", &sampleSpec, nullptr);
    if (!stream_) {
        failed_ = true;
        return;
    }
    pulse().stream_set_state_callback(stream_, &PulseSink::onState, this);
    pulse().stream_set_write_callback(stream_, &PulseSink::onWrite, this);
    pa_buffer_attr attr;
    attr.maxlength = std::uint32_t(-1);
    attr.tlength = std::uint32_t(pulse().usec_to_bytes(kTargetBufferUs, &sampleSpec));
    attr.prebuf = std::uint32_t(-1);
    attr.minreq = std::uint32_t(-1);
    attr.fragsize = std::uint32_t(-1);
    const auto flags =
        pa_stream_flags_t(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
    if (pulse().stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) < 0) {
        failed_ = true;
    }
}

PulseSink::~PulseSink() {
    for (pa_operation* operation : {drain_, timing_}) {
        if (operation) {
            pulse().operation_cancel(operation);
            pulse().operation_unref(operation);
        }
    }
    if (timer_) api_->time_free(timer_);
    if (!stream_) return;
    pulse().stream_set_state_callback(stream_, nullptr, nullptr);
    pulse().stream_set_write_callback(stream_, nullptr, nullptr);
    if (PA_STREAM_IS_GOOD(pulse().stream_get_state(stream_))) pulse().stream_disconnect(stream_);
    pulse().stream_unref(stream_);
}

std::int64_t PulseSink::framesIn(pa_usec_t us) const noexcept {
    return std::int64_t(us * pa_usec_t(rate_) / PA_USEC_PER_SEC);
}

void PulseSink::onWrite(pa_stream*, std::size_t bytes, void* self) {
    auto* sink = static_cast<PulseSink*>(self);
    if (sink->fading_) return;
    sink->client_.wants(std::int64_t(bytes / sink->frameBytes_));
}

void PulseSink::onState(pa_stream* stream, void* self) {
    auto* sink = static_cast<PulseSink*>(self);
    const pa_stream_state_t state = pulse().stream_get_state(stream);
    if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) {
        sink->failed_ = true;
        if (sink->fading_) {
            sink->finishFade();
        } else {
            sink->client_.changed();
        }
    }
}

void PulseSink::onDrained(pa_stream*, int success, void* self) {
    auto* sink = static_cast<PulseSink*>(self);
    pulse().operation_unref(sink->drain_);
    sink->drain_ = nullptr;
    (success ? sink->drained_ : sink->failed_) = true;
    sink->client_.changed();
}

void PulseSink::write(const float* samples, std::int64_t frames) noexcept {
    if (failed_ || !stream_ || fading_) return;
    if (pulse().stream_write(stream_, samples, std::size_t(frames) * frameBytes_, nullptr, 0,
                             PA_SEEK_RELATIVE) < 0) {
        failed_ = true;
        return;
    }
    const std::int64_t kept = std::int64_t(recent_.size()) / channels_;
    for (std::int64_t i = std::max<std::int64_t>(0, frames - kept); i < frames; ++i) {
        std::copy_n(samples + i * channels_, channels_,
                    recent_.begin() + std::ptrdiff_t((written_ + i) % kept * channels_));
    }
    written_ += frames;
}

void PulseSink::drain() noexcept {
    if (failed_ || !stream_ || drain_ || drained_ || fading_) return;
    // Also starts a stream shorter than the server's start threshold.
    drain_ = pulse().stream_drain(stream_, &PulseSink::onDrained, this);
    if (!drain_) failed_ = true;
}

std::int64_t PulseSink::playedFrames() const noexcept {
    return std::min(serverPlayedFrames(), written_);
}

// By the server's own count: what it has taken of the stream less what its sink still
// holds, carried on by the time since it said so while the stream plays. Not libpulse's
// interpolated clock: that runs from the stream's start even while the stream waits
// behind what a sink with a long latency already holds (up to 2 s on a null sink).
std::int64_t PulseSink::serverPlayedFrames() const noexcept {
    const pa_timing_info* timing = stream_ ? pulse().stream_get_timing_info(stream_) : nullptr;
    if (!timing || timing->read_index_corrupt) return lastPlayed_;
    std::int64_t played =
        timing->read_index / std::int64_t(frameBytes_) - framesIn(timing->sink_usec);
    if (timing->playing) played += framesIn(pulse().timeval_age(&timing->timestamp));
    lastPlayed_ = std::max(lastPlayed_, played);
    return lastPlayed_;
}

bool PulseSink::askTiming(Asked what) noexcept {
    if (timing_) return false;
    timing_ = pulse().stream_update_timing_info(stream_, &PulseSink::onTiming, this);
    asked_ = timing_ ? what : Asked::Nothing;
    return timing_ != nullptr;
}

void PulseSink::onTiming(pa_stream*, int success, void* self) {
    auto* sink = static_cast<PulseSink*>(self);
    pulse().operation_unref(std::exchange(sink->timing_, nullptr));
    const Asked what = std::exchange(sink->asked_, Asked::Nothing);
    const pa_timing_info* timing =
        success ? pulse().stream_get_timing_info(sink->stream_) : nullptr;
    if (timing && timing->read_index_corrupt) timing = nullptr;
    switch (what) {
        case Asked::FadePlace:
            if (timing) {
                sink->placeFade(*timing);
            } else {
                sink->finishFade();
            }
            break;
        case Asked::FadeHeard:
            sink->checkFadeHeard();
            break;
        case Asked::Nothing:
            break;
    }
}

void PulseSink::startTimer(pa_usec_t us) noexcept {
    const timeval at = timeFromNow(us);
    if (timer_) {
        api_->time_restart(timer_, &at);
    } else {
        timer_ = api_->time_new(api_, &at, &PulseSink::onTimer, this);
    }
}

void PulseSink::onTimer(pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
    auto* sink = static_cast<PulseSink*>(self);
    if (!sink->fading_ || sink->fadeDone_) return;
    if (!sink->askTiming(sink->fadePlaced_ ? Asked::FadeHeard : Asked::FadePlace)) {
        sink->finishFade();
    }
}

bool PulseSink::fadeOut(std::function<void()> faded) noexcept {
    if (failed_ || !stream_ || fading_ || drained_ || written_ == 0 ||
        pulse().stream_get_state(stream_) != PA_STREAM_READY) {
        return false;
    }
    fading_ = true;
    pulse().stream_set_write_callback(stream_, nullptr, nullptr);
    // The fade is the end now.
    if (drain_) {
        pulse().operation_cancel(drain_);
        pulse().operation_unref(std::exchange(drain_, nullptr));
    }
    if (!askTiming(Asked::FadePlace)) {
        fading_ = false;
        return false;
    }
    faded_ = std::move(faded);
    fadeDeadline_ = pulse().rtclock_now() + kFadeBoundUs;
    return true;
}

// The fade is placed by the stream's write index, which this side knows exactly, so it
// continues the very wave the server holds; it lands just after what the server has
// taken by a fresh count.
void PulseSink::placeFade(const pa_timing_info& timing) noexcept {
    if (timing.sink_usec < kRoundTripUs && placeTries_ < 3 &&
        pulse().rtclock_now() < fadeDeadline_) {
        // The sink is about to take its next block, which may be larger than the margin:
        // place the fade once it has.
        ++placeTries_;
        startTimer(timing.sink_usec + 2000);
        return;
    }
    const std::int64_t taken = timing.read_index / std::int64_t(frameBytes_);
    std::int64_t from = taken + framesIn(kRoundTripUs);
    from = std::max(from, written_ - std::int64_t(recent_.size()) / channels_);
    fadePlaced_ = true;
    if (from >= written_) {
        // Less is queued than the margin: the sound runs out by itself.
        fadeEnd_ = written_;
    } else if (writeFade(from)) {
        fadeEnd_ = std::min(written_, from + framesIn(kRampUs) + framesIn(kRoundTripUs));
    } else {
        finishFade();
        return;
    }
    checkFadeHeard();
}

void PulseSink::checkFadeHeard() noexcept {
    if (fadeDone_) return;
    if (failed_ || serverPlayedFrames() >= fadeEnd_ || pulse().rtclock_now() >= fadeDeadline_) {
        finishFade();
        return;
    }
    startTimer(kFadePollUs);
}

void PulseSink::finishFade() noexcept {
    if (fadeDone_) return;
    fadeDone_ = true;
    if (faded_) guardAudioThread("a stopped sound was kept", faded_);
}

bool PulseSink::writeFade(std::int64_t from) noexcept {
    const std::int64_t kept = std::int64_t(recent_.size()) / channels_;
    const std::int64_t frames = written_ - from;
    if (frames <= 0 || frames > kept) return false;
    for (std::int64_t i = 0; i < frames; ++i) {
        std::copy_n(recent_.begin() + std::ptrdiff_t((from + i) % kept * channels_), channels_,
                    scratch_.begin() + std::ptrdiff_t(i * channels_));
    }
    const std::int64_t ramp = std::min(frames, std::max<std::int64_t>(1, framesIn(kRampUs)));
    for (std::int64_t i = 0; i < frames; ++i) {
        const double gain =
            i < ramp ? 0.5 * (1.0 + std::cos(std::numbers::pi * double(i + 1) / double(ramp)))
                     : 0.0;
        for (int c = 0; c < channels_; ++c) {
            scratch_[std::size_t(i * channels_ + c)] *= float(gain);
        }
    }
    // Written back from `from`, by an offset from the write index, which ends where it was.
    return pulse().stream_write(stream_, scratch_.data(), std::size_t(frames) * frameBytes_,
                                nullptr, -(frames * std::int64_t(frameBytes_)),
                                PA_SEEK_RELATIVE) == 0;
}

}  // namespace sorvane
