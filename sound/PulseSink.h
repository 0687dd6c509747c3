// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>

#include "sound/AudioDecoder.h"
#include "sound/AudioSink.h"

struct pa_context;
struct pa_operation;
struct pa_stream;

namespace sorvane {

// One sound's playback stream on the sound server, at the sound's own rate and channel
// count in float samples: the server converts to its device. The server asks for
// frames (about 200 ms ahead) and the stream's write callback passes that on to the
// feed loop, so the loop runs on the server connection's own thread.
class PulseSink : public AudioSink {
public:
    // Starts a stream on a ready `context`. failed() at once when the format cannot be
    // given to the server (then a clock plays the sound instead).
    PulseSink(pa_context* context, AudioFormat format, SinkClient& client);
    ~PulseSink() override;

    void write(const float* samples, std::int64_t frames) noexcept override;
    void drain() noexcept override;
    bool drained() const noexcept override { return drained_; }
    bool failed() const noexcept override { return failed_; }
    std::int64_t playedFrames() const noexcept override;
    bool audible() const noexcept override { return true; }

private:
    static void onWrite(pa_stream* stream, std::size_t bytes, void* self);
    static void onState(pa_stream* stream, void* self);
    static void onDrained(pa_stream* stream, int success, void* self);

    SinkClient& client_;
    int rate_;
    std::size_t frameBytes_;
    pa_stream* stream_ = nullptr;
    pa_operation* drain_ = nullptr;
    std::int64_t written_ = 0;
    bool drained_ = false;
    bool failed_ = false;
};

}  // namespace sorvane
