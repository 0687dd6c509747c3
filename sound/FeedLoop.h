// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "sound/AudioDecoder.h"
#include "sound/AudioSink.h"

namespace sorvane {

// One sound's way out, on the audio thread: frames pulled from the source (a decoder,
// or the stretcher wrapping one), made safe to play (`playable`), and written to the
// sink as the sink asks for them. The sink converts to the device's rate and format
// itself. A source that breaks part-way, or anything thrown while feeding, ends the
// sound after what was written (the latter reported on standard error).
//
// One end rule: the sound has ended when the sink has drained after the last frame,
// or when the sink failed, or when nothing has been played for kStall, which catches
// a sound server that stops answering (also while a sink is still awaited).
//
// Not thread-safe: every call comes on the audio thread, or with its lock held.
class FeedLoop : public SinkClient {
public:
    using Clock = std::chrono::steady_clock;
    // An idle server may take a second or two to start a stream on a suspended sink.
    static constexpr std::chrono::milliseconds kStall{4000};

    enum class Event {
        FirstBlock,  // the first frames have been handed to the sink
        Ended,       // by the end rule (not by stop())
    };
    using Notify = std::function<void(Event)>;

    FeedLoop(std::unique_ptr<AudioDecoder> source, Notify notify, Clock::time_point now);
    ~FeedLoop() override;

    // Gives the loop its sink; the sink then asks for frames. Not after the end.
    void attach(std::unique_ptr<AudioSink> sink);
    bool hasSink() const { return sink_ != nullptr; }
    // Checks the stall bound; call it now and then.
    void check(Clock::time_point now);
    // Ends the sound without notifying; nothing more is written.
    void stop();
    // Ended (or stopped): the sink is no longer fed and can be let go.
    bool ended() const { return ended_; }
    // The sink, handed over once the loop has ended, to be destroyed outside its own
    // callbacks.
    std::unique_ptr<AudioSink> releaseSink();

    AudioFormat format() const { return format_; }
    std::int64_t playedMs() const;
    // How much has been handed to the sink, in milliseconds of the sound.
    std::int64_t writtenMs() const { return toMs(readFrames_); }
    // Length in milliseconds: from the source until it has been read to its end, then
    // exact; -1 when unknown.
    std::int64_t lengthMs() const;
    bool audible() const { return sink_ != nullptr && sink_->audible(); }
    Clock::time_point firstBlockAt() const { return firstBlockAt_; }

    // SinkClient
    void wants(std::int64_t frames) noexcept override;
    void changed() noexcept override;

private:
    void feed(std::int64_t frames);
    // Nothing more comes from the source: what was written plays out.
    void sourceEnded() noexcept;
    void end() noexcept;
    void tell(Event event) noexcept;
    std::int64_t toMs(std::int64_t frames) const;

    std::unique_ptr<AudioDecoder> source_;
    Notify notify_;
    AudioFormat format_;
    std::unique_ptr<AudioSink> sink_;
    std::vector<float> block_;
    std::int64_t readFrames_ = 0;
    std::int64_t lastPlayed_ = -1;
    Clock::time_point lastProgress_;
    Clock::time_point firstBlockAt_{};
    bool sourceDone_ = false;
    bool firstWritten_ = false;
    bool ended_ = false;
};

}  // namespace sorvane
