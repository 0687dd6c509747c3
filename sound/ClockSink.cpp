// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/ClockSink.h"

#include <pulse/mainloop-api.h>
#include <pulse/timeval.h>

#include <algorithm>

#include "sound/AudioThread.h"

namespace sorvane {

namespace {

constexpr pa_usec_t kTickUs = 10000;
// Taken ahead of the clock, as a device's buffer would.
constexpr std::int64_t kAheadMs = 100;
// At most this much per tick, so a file claiming an absurd rate cannot keep the audio
// thread decoding; such a sound only ends later.
constexpr std::int64_t kMostPerTick = 65536;

}  // namespace

ClockSink::ClockSink(pa_mainloop_api* api, int sampleRate, SinkClient& client)
    : api_(api), rate_(sampleRate), client_(client), start_(std::chrono::steady_clock::now()) {
    // At once: the first frames are taken as soon as the loop runs.
    const timeval now = timeFromNow(0);
    timer_ = api_->time_new(api_, &now, &ClockSink::onTick, this);
}

ClockSink::~ClockSink() {
    if (timer_) api_->time_free(timer_);
}

void ClockSink::onTick(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
    static_cast<ClockSink*>(self)->tick();
}

std::int64_t ClockSink::dueFrames() const {
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(
                             std::chrono::steady_clock::now() - start_)
                             .count();
    return std::int64_t(elapsed) * rate_ / 1000000;
}

void ClockSink::tick() {
    const timeval next = timeFromNow(kTickUs);
    api_->time_restart(timer_, &next);
    const std::int64_t room =
        std::min(dueFrames() + kAheadMs * rate_ / 1000 - written_, kMostPerTick);
    if (!draining_ && room > 0) client_.wants(room);
    if (draining_) client_.changed();
}

void ClockSink::write(const float*, std::int64_t frames) noexcept { written_ += frames; }

bool ClockSink::drained() const noexcept { return draining_ && dueFrames() >= written_; }

std::int64_t ClockSink::playedFrames() const noexcept { return std::min(dueFrames(), written_); }

}  // namespace sorvane
