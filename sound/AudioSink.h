// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <functional>

namespace sorvane {

// What a sink calls on the feed loop that writes to it. Audio thread only.
class SinkClient {
public:
    virtual ~SinkClient() = default;
    // The sink has room for up to `frames` more frames; the loop writes what it has.
    virtual void wants(std::int64_t frames) noexcept = 0;
    // The sink has drained or failed since the loop last looked.
    virtual void changed() noexcept = 0;
};

// Where the feed loop's frames go: the sound server's stream, or a clock that only
// keeps time. Every call comes on the audio thread; none throws.
class AudioSink {
public:
    virtual ~AudioSink() = default;
    // Takes `frames` interleaved float frames at the source's own rate and channel count.
    virtual void write(const float* samples, std::int64_t frames) noexcept = 0;
    // Nothing more comes: play out what was written, then report drained().
    virtual void drain() noexcept = 0;
    // Every frame written has been played.
    virtual bool drained() const noexcept = 0;
    // The sink cannot play any more (the server went away or refused the stream).
    virtual bool failed() const noexcept = 0;
    // Frames played so far.
    virtual std::int64_t playedFrames() const noexcept = 0;
    // True when what is written is heard, false on the clock.
    virtual bool audible() const noexcept = 0;
    // The sound is stopped before its end: what is heard fades to silence instead of
    // breaking off mid-wave, and nothing more is asked of the client. True when a fade is
    // under way: `faded` is called once it has been heard (or given up), and only then may
    // the sink be let go; false when there is nothing to fade and the sink can go at once.
    virtual bool fadeOut(std::function<void()> faded) noexcept {
        (void)faded;
        return false;
    }
};

}  // namespace sorvane
