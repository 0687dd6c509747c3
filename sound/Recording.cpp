// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/Recording.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "sound/AudioThread.h"
#include "sound/PulseLibrary.h"

namespace sorvane {

namespace {

// Fragments this long reach the audio thread, so a meter read 30 times a second always
// has a fresh peak.
constexpr pa_usec_t kFragmentUs = 20000;

}  // namespace

Recording::Recording(Notify notify) : notify_(std::move(notify)) {}

Recording::~Recording() {
    // Cleared before end(), so destruction releases the lookup and the stream without calling back
    // into whoever made the take.
    notify_ = nullptr;
    end(false, false);
}

// Leaves an empty buffer behind for the next fragments; recorded_ is not touched, so the running
// count goes on.
std::vector<float> Recording::takeFrames() { return std::exchange(pending_, {}); }

float Recording::takePeak() { return std::exchange(peak_, 0.0f); }

void Recording::start(pa_context* context) {
    // The server resolves the default input's name itself, so the take follows the
    // desktop's choice of microphone.
    lookup_ = pulse().context_get_source_info_by_name(context, "@DEFAULT_SOURCE@",
                                                      &Recording::onSource, this);
    if (!lookup_) end(false, true);
}

// The server calls this with eol 0 for a source it found, then once more with eol nonzero to close
// the answer or report an error. The stream is opened in the first call and the lookup released in
// the last.
void Recording::onSource(pa_context* context, const pa_source_info* info, int eol, void* self) {
    auto* recording = static_cast<Recording*>(self);
    guardAudioThread("a take could not start", [&] {
        if (eol == 0) {
            if (info && !recording->stream_ && !recording->ended_) {
                recording->connect(context, *info);
            }
            return;
        }
        // The end of the answer, or an error: no default input to record from.
        if (recording->lookup_) {
            pulse().operation_unref(recording->lookup_);
            recording->lookup_ = nullptr;
        }
        // When connect() has already failed, ended_ is set and this second end() changes nothing.
        if (!recording->stream_) recording->end(false, true);
    });
}

// Keeps the source's own rate and channel count and asks only for float samples, so every frame is
// channels_ floats, interleaved.
void Recording::connect(pa_context* context, const pa_source_info& source) {
    inputName_ = source.description ? source.description : source.name;
    pa_sample_spec sampleSpec;
    sampleSpec.format = PA_SAMPLE_FLOAT32NE;
    sampleSpec.rate = source.sample_spec.rate;
    sampleSpec.channels = source.sample_spec.channels;
    stream_ = pulse().stream_new(context, "Sorvane take", &sampleSpec, nullptr);
    if (!stream_) {
        end(false, true);
        return;
    }
    pulse().stream_set_state_callback(stream_, &Recording::onState, this);
    pulse().stream_set_read_callback(stream_, &Recording::onRead, this);
    pa_buffer_attr attr;
    attr.maxlength = std::uint32_t(-1);
    attr.tlength = std::uint32_t(-1);
    attr.prebuf = std::uint32_t(-1);
    attr.minreq = std::uint32_t(-1);
    // For stereo at 48000 Hz, 20000 us is 960 frames of 8 bytes, so 7680 bytes.
    attr.fragsize = std::uint32_t(pulse().usec_to_bytes(kFragmentUs, &sampleSpec));
    if (pulse().stream_connect_record(stream_, source.name, &attr, PA_STREAM_ADJUST_LATENCY) < 0) {
        end(false, true);
        return;
    }
    rate_ = int(sampleSpec.rate);
    channels_ = int(sampleSpec.channels);
}

void Recording::onState(pa_stream* stream, void* self) {
    auto* recording = static_cast<Recording*>(self);
    const pa_stream_state_t state = pulse().stream_get_state(stream);
    if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) {
        guardAudioThread("a take's end was missed", [&] {
            // A stream that had delivered ended with the server; one that never did
            // had nothing to record from.
            const bool delivered = recording->recorded_ > 0;
            recording->end(delivered, !delivered);
        });
    }
}

void Recording::onRead(pa_stream*, std::size_t, void* self) {
    guardAudioThread("a fragment of a take was lost",
                     [self] { static_cast<Recording*>(self)->received(); });
}

void Recording::received() {
    // The lower bound of one channel keeps the division below from being by zero while channels_
    // is still 0.
    const std::size_t frameBytes = sizeof(float) * std::size_t(std::max(1, channels_));
    const bool first = recorded_ == 0;
    while (stream_ && pulse().stream_readable_size(stream_) > 0) {
        const void* data = nullptr;
        std::size_t bytes = 0;
        // Zero bytes means there is nothing to take, and then nothing may be dropped either. A
        // hole is different: null data with a nonzero size, which must be dropped like any
        // fragment.
        if (pulse().stream_peek(stream_, &data, &bytes) < 0 || bytes == 0) break;
        const std::size_t samples = bytes / sizeof(float);
        if (data) {
            const auto* in = static_cast<const float*>(data);
            pending_.insert(pending_.end(), in, in + samples);
            for (std::size_t i = 0; i < samples; ++i) peak_ = std::max(peak_, std::fabs(in[i]));
        } else {
            // A hole in what the server has: silence keeps the take's timing.
            pending_.insert(pending_.end(), samples, 0.0f);
        }
        // Counts frames, not samples: 7680 stereo bytes add 1920 floats to pending_ but 960 here.
        recorded_ += std::int64_t(bytes / frameBytes);
        // Peeking does not consume; without the drop the next pass would get the same fragment
        // again.
        pulse().stream_drop(stream_);
    }
    // Sent after the loop, so the listener already finds frames in the buffer.
    if (first && recorded_ > 0 && notify_) notify_(Event::FirstFragment);
}

// May be called repeatedly: resources still held are released each time, but only the first call
// sets the outcome and notifies.
void Recording::end(bool lost, bool failed) {
    if (lookup_) {
        pulse().operation_cancel(lookup_);
        pulse().operation_unref(lookup_);
        lookup_ = nullptr;
    }
    if (stream_) {
        // Callbacks go first, because disconnecting moves the stream to the terminated state,
        // which would otherwise bring onState back into end().
        pulse().stream_set_state_callback(stream_, nullptr, nullptr);
        pulse().stream_set_read_callback(stream_, nullptr, nullptr);
        if (PA_STREAM_IS_GOOD(pulse().stream_get_state(stream_)))
            pulse().stream_disconnect(stream_);
        pulse().stream_unref(stream_);
        stream_ = nullptr;
    }
    // A take that was lost stays lost when it is stopped or destroyed afterwards.
    if (ended_) return;
    ended_ = true;
    lost_ = lost;
    failed_ = failed;
    // Comes last, so the listener sees the final flags and no stream.
    if (notify_) notify_(Event::Ended);
}

}  // namespace sorvane
