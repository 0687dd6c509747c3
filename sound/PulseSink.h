// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "sound/AudioDecoder.h"
#include "sound/AudioSink.h"

struct pa_context;
struct pa_mainloop_api;
struct pa_operation;
struct pa_stream;
struct pa_time_event;
struct pa_timing_info;
struct timeval;

namespace sorvane {

// One sound's playback stream on the sound server, at the sound's own rate and channel
// count in float samples: the server converts to its device. The server asks for
// frames (about 200 ms ahead) and the stream's write callback passes that on to the
// feed loop, so the loop runs on the server connection's own thread.
//
// A stop fades out (fadeOut): the stream's own continuation just after what the server
// has already taken from the stream, times a short ramp to zero, then zeros, written over
// what is queued; the stream ends once the server has played the fade. Nothing is written
// behind what the server has taken: that only counts where the sink rewinds, which no
// client can ask, and elsewhere is dropped in part, a click of its own.
class PulseSink : public AudioSink {
public:
    // Starts a stream on a ready `context`. failed() at once when the format cannot be
    // given to the server (then a clock plays the sound instead).
    PulseSink(pa_context* context, pa_mainloop_api* api, AudioFormat format, SinkClient& client);
    ~PulseSink() override;

    void write(const float* samples, std::int64_t frames) noexcept override;
    void drain() noexcept override;
    bool drained() const noexcept override { return drained_; }
    bool failed() const noexcept override { return failed_; }
    std::int64_t playedFrames() const noexcept override;
    bool audible() const noexcept override { return true; }
    bool fadeOut(std::function<void()> faded) noexcept override;

private:
    // What the one timing request under way is for.
    enum class Asked { Nothing, FadePlace, FadeHeard };

    static void onWrite(pa_stream* stream, std::size_t bytes, void* self);
    static void onState(pa_stream* stream, void* self);
    static void onDrained(pa_stream* stream, int success, void* self);
    static void onTiming(pa_stream* stream, int success, void* self);
    static void onTimer(pa_mainloop_api* api, pa_time_event* event, const timeval* tv, void* self);

    bool askTiming(Asked what) noexcept;
    void placeFade(const pa_timing_info& timing) noexcept;
    void checkFadeHeard() noexcept;
    void finishFade() noexcept;
    void startTimer(std::uint64_t us) noexcept;
    // Writes the remembered frames from `from` on again at their place in the stream, up
    // to the write index: ramped down to zero, and zero after.
    bool writeFade(std::int64_t from) noexcept;
    std::int64_t serverPlayedFrames() const noexcept;
    std::int64_t framesIn(std::uint64_t us) const noexcept;

    SinkClient& client_;
    pa_mainloop_api* api_;
    int rate_;
    int channels_;
    std::size_t frameBytes_;
    pa_stream* stream_ = nullptr;
    pa_operation* drain_ = nullptr;
    pa_operation* timing_ = nullptr;
    pa_time_event* timer_ = nullptr;
    Asked asked_ = Asked::Nothing;
    std::int64_t written_ = 0;
    // The last frames written, after every stage before the sink: a fade continues the
    // very wave that is queued.
    std::vector<float> recent_;
    std::vector<float> scratch_;
    bool drained_ = false;
    bool failed_ = false;
    mutable std::int64_t lastPlayed_ = 0;  // never goes back
    bool fading_ = false;
    bool fadePlaced_ = false;
    bool fadeDone_ = false;
    int placeTries_ = 0;
    std::int64_t fadeEnd_ = 0;        // in frames of the stream
    std::uint64_t fadeDeadline_ = 0;  // on the real-time clock
    std::function<void()> faded_;
};

}  // namespace sorvane
