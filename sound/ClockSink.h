// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <cstdint>

#include "sound/AudioSink.h"

struct pa_mainloop_api;
struct pa_time_event;

namespace sorvane {

// The sink when there is no sound server: nothing is heard, but frames are taken at
// the sound's own pace, so a sound lasts as long as it would have been heard and
// whoever waits for it waits as long. Driven by a timer on the audio thread's loop.
class ClockSink : public AudioSink {
public:
    ClockSink(pa_mainloop_api* api, int sampleRate, SinkClient& client);
    ~ClockSink() override;

    void write(const float* samples, std::int64_t frames) noexcept override;
    void drain() noexcept override { draining_ = true; }
    bool drained() const noexcept override;
    bool failed() const noexcept override { return false; }
    std::int64_t playedFrames() const noexcept override;
    bool audible() const noexcept override { return false; }

private:
    static void onTick(pa_mainloop_api* api, pa_time_event* event, const struct timeval* tv,
                       void* self);
    void tick();
    std::int64_t dueFrames() const;

    pa_mainloop_api* api_;
    int rate_;
    SinkClient& client_;
    pa_time_event* timer_ = nullptr;
    std::chrono::steady_clock::time_point start_;
    std::int64_t written_ = 0;
    bool draining_ = false;
};

}  // namespace sorvane
