// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct pa_context;
struct pa_operation;
struct pa_source_info;
struct pa_stream;

namespace sorvane {

// One take from the desktop's default input: a record stream on the engine's audio
// thread that appends every fragment the server hands it to a buffer. The window reads
// that buffer, and the peak for its meter, through the hand-offs below with an
// AudioEngine::Lock held; nothing here is touched without it. Made and ended by
// AudioEngine::record and AudioEngine::stopRecording.
class Recording {
public:
    enum class Event {
        FirstFragment,  // the input is delivering
        Ended,          // stopped, failed to start, or the server went away
    };
    // Called on the audio thread with the lock held; for a take that cannot start at
    // all (no server), at once inside AudioEngine::record.
    using Notify = std::function<void(Event)>;

    explicit Recording(Notify notify);
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    // The input's rate and channels, known from the first fragment on (0 before).
    int rate() const { return rate_; }
    int channels() const { return channels_; }
    // The input as the desktop names it ("Monitor of Null Output"); empty until known.
    const std::string& inputName() const { return inputName_; }
    // Every frame recorded so far, counting those already taken.
    std::int64_t framesRecorded() const { return recorded_; }
    bool ended() const { return ended_; }
    // Ended before it was stopped, after recording something (the server or the input
    // went away): what was recorded stays.
    bool lost() const { return lost_; }
    // Ended without recording: no server, or no input to record from.
    bool failed() const { return failed_; }

    // The interleaved frames recorded since the last call, moved out.
    std::vector<float> takeFrames();
    // The largest magnitude of any sample since the last call: what a meter shows.
    float takePeak();

private:
    friend class AudioEngine;

    void start(pa_context* context);
    void connect(pa_context* context, const pa_source_info& source);
    void end(bool lost, bool failed);
    void received();
    static void onSource(pa_context* context, const pa_source_info* info, int eol, void* self);
    static void onState(pa_stream* stream, void* self);
    static void onRead(pa_stream* stream, std::size_t bytes, void* self);

    Notify notify_;
    pa_operation* lookup_ = nullptr;
    pa_stream* stream_ = nullptr;
    int rate_ = 0;
    int channels_ = 0;
    std::string inputName_;
    std::vector<float> pending_;
    float peak_ = 0.0f;
    std::int64_t recorded_ = 0;
    bool ended_ = false;
    bool lost_ = false;
    bool failed_ = false;
};

}  // namespace sorvane
