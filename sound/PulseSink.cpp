// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/PulseSink.h"

#include <pulse/context.h>
#include <pulse/operation.h>
#include <pulse/stream.h>

#include <algorithm>

namespace sorvane {

namespace {

// What the server holds of the stream ahead of what it plays: the time the audio thread
// and the server may fall behind on a busy machine without a hole. 100 ms left holes
// on a machine running three times as many programs as it has processors; 200 ms held.
// A sound still starts at once (the first request is filled whole), and a stop is
// immediate; only a change made to the stream's frames is heard this much later.
constexpr pa_usec_t kTargetBufferUs = 200000;

}  // namespace

PulseSink::PulseSink(pa_context* context, AudioFormat format, SinkClient& client)
    : client_(client),
      rate_(format.sampleRate),
      frameBytes_(sizeof(float) * std::size_t(std::max(1, format.channels))) {
    pa_sample_spec sampleSpec;
    sampleSpec.format = PA_SAMPLE_FLOAT32NE;
    sampleSpec.rate = format.sampleRate > 0 ? std::uint32_t(format.sampleRate) : 0;
    sampleSpec.channels = format.channels > 0 && format.channels <= int(PA_CHANNELS_MAX)
                              ? std::uint8_t(format.channels)
                              : 0;
    if (!pa_sample_spec_valid(&sampleSpec)) {
        failed_ = true;
        return;
    }
    stream_ = pa_stream_new(context, "Sorvane", &sampleSpec, nullptr);
    if (!stream_) {
        failed_ = true;
        return;
    }
    pa_stream_set_state_callback(stream_, &PulseSink::onState, this);
    pa_stream_set_write_callback(stream_, &PulseSink::onWrite, this);
    pa_buffer_attr attr;
    attr.maxlength = std::uint32_t(-1);
    attr.tlength = std::uint32_t(pa_usec_to_bytes(kTargetBufferUs, &sampleSpec));
    attr.prebuf = std::uint32_t(-1);
    attr.minreq = std::uint32_t(-1);
    attr.fragsize = std::uint32_t(-1);
    const auto flags =
        pa_stream_flags_t(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
    if (pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) < 0) {
        failed_ = true;
    }
}

PulseSink::~PulseSink() {
    if (drain_) {
        pa_operation_cancel(drain_);
        pa_operation_unref(drain_);
    }
    if (!stream_) return;
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream_))) pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
}

void PulseSink::onWrite(pa_stream*, std::size_t bytes, void* self) {
    auto* sink = static_cast<PulseSink*>(self);
    sink->client_.wants(std::int64_t(bytes / sink->frameBytes_));
}

void PulseSink::onState(pa_stream* stream, void* self) {
    auto* sink = static_cast<PulseSink*>(self);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) {
        sink->failed_ = true;
        sink->client_.changed();
    }
}

void PulseSink::onDrained(pa_stream*, int success, void* self) {
    auto* sink = static_cast<PulseSink*>(self);
    pa_operation_unref(sink->drain_);
    sink->drain_ = nullptr;
    (success ? sink->drained_ : sink->failed_) = true;
    sink->client_.changed();
}

void PulseSink::write(const float* samples, std::int64_t frames) noexcept {
    if (failed_ || !stream_) return;
    if (pa_stream_write(stream_, samples, std::size_t(frames) * frameBytes_, nullptr, 0,
                        PA_SEEK_RELATIVE) < 0) {
        failed_ = true;
        return;
    }
    written_ += frames;
}

void PulseSink::drain() noexcept {
    if (failed_ || !stream_ || drain_ || drained_) return;
    // Also starts a stream shorter than the server's start threshold.
    drain_ = pa_stream_drain(stream_, &PulseSink::onDrained, this);
    if (!drain_) failed_ = true;
}

std::int64_t PulseSink::playedFrames() const noexcept {
    pa_usec_t played = 0;
    if (!stream_ || pa_stream_get_time(stream_, &played) < 0) return 0;
    return std::min<std::int64_t>(std::int64_t(played * pa_usec_t(rate_) / 1000000), written_);
}

}  // namespace sorvane
