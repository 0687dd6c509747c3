// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/FeedLoop.h"

#include <algorithm>

#include "sound/AudioThread.h"
#include "sound/Playable.h"

namespace sorvane {

namespace {

// Read from the source per pull; a sink asking for more gets several.
constexpr std::int64_t kBlockFrames = 4096;

}  // namespace

FeedLoop::FeedLoop(std::unique_ptr<AudioDecoder> source, Notify notify, Clock::time_point now)
    : source_(std::move(source)), notify_(std::move(notify)), lastProgress_(now) {
    format_ = source_->format();
    // At least one sample per frame, so the buffer is not empty even if the format reports no
    // channels.
    block_.resize(std::size_t(kBlockFrames * std::max(1, format_.channels)));
}

FeedLoop::~FeedLoop() = default;

void FeedLoop::attach(std::unique_ptr<AudioSink> sink) {
    if (ended_) return;
    sink_ = std::move(sink);
    // A sink may have failed already; the sound then ends here instead of waiting for a callback.
    changed();
}

std::unique_ptr<AudioSink> FeedLoop::releaseSink() { return ended_ ? std::move(sink_) : nullptr; }

std::int64_t FeedLoop::toMs(std::int64_t frames) const {
    return format_.sampleRate > 0 ? frames * 1000 / format_.sampleRate : 0;
}

std::int64_t FeedLoop::playedMs() const {
    if (!sink_) return 0;
    // Capped at the frames written, so a sink that counts further cannot put the position past
    // them.
    return toMs(std::min(sink_->playedFrames(), readFrames_));
}

std::int64_t FeedLoop::lengthMs() const {
    if (sourceDone_) return toMs(readFrames_);
    const std::int64_t frames = source_->frameCount();
    return frames >= 0 ? toMs(frames) : -1;
}

void FeedLoop::wants(std::int64_t frames) noexcept {
    if (ended_ || !sink_ || sourceDone_) return;
    // What was written plays out, as after broken data.
    if (!guardAudioThread("a sound ended early", [&] { feed(frames); })) sourceEnded();
}

// Asked for 10000 frames, a source that fills each block is read as 4096, 4096 and 1808. The end
// is checked before each block because writing or notifying may have ended the sound.
void FeedLoop::feed(std::int64_t frames) {
    while (frames > 0 && !ended_) {
        std::int64_t got = 0;
        try {
            got = source_->read(block_.data(), std::min(frames, kBlockFrames));
        } catch (const AudioDecodeError&) {
            // Broken data further in: what was decoded is played, the rest is not.
            got = 0;
        }
        if (got <= 0) {
            sourceEnded();
            return;
        }
        const auto samples = std::size_t(got * format_.channels);
        std::transform(block_.begin(), block_.begin() + std::ptrdiff_t(samples), block_.begin(),
                       playable);
        sink_->write(block_.data(), got);
        readFrames_ += got;
        if (sink_->failed()) {
            end();
            return;
        }
        frames -= got;
        if (!firstWritten_) {
            firstWritten_ = true;
            firstBlockAt_ = Clock::now();
            tell(Event::FirstBlock);
        }
    }
}

void FeedLoop::sourceEnded() noexcept {
    if (ended_ || sourceDone_) return;
    sourceDone_ = true;
    // With nothing written there is nothing to drain, so the sound ends at once, without a
    // FirstBlock event.
    if (readFrames_ == 0) {
        end();
        return;
    }
    sink_->drain();
    // The sink may count as drained already, so look now as well as at its next callback.
    changed();
}

void FeedLoop::changed() noexcept {
    if (ended_ || !sink_) return;
    if (sink_->failed() || (sourceDone_ && sink_->drained())) end();
}

void FeedLoop::check(Clock::time_point now) {
    if (ended_) return;
    changed();
    if (ended_) return;
    // Without a sink this stays at -1, the starting value of lastPlayed_, so the wait for one
    // counts towards kStall from construction. A new sink's 0 differs from -1 and restarts the
    // count.
    const std::int64_t played = sink_ ? sink_->playedFrames() : -1;
    if (played != lastPlayed_) {
        lastPlayed_ = played;
        lastProgress_ = now;
    } else if (now - lastProgress_ > kStall) {
        end();
    }
}

void FeedLoop::end() noexcept {
    if (ended_) return;
    // Set before notifying, so a call back into the loop finds it ended and Ended is sent once.
    ended_ = true;
    tell(Event::Ended);
}

void FeedLoop::tell(Event event) noexcept {
    guardAudioThread("a sound's event was lost", [&] { notify_(event); });
}

// The sink stays here until releaseSink() takes it; setting the flag is enough to make wants() and
// changed() return early.
void FeedLoop::stop() { ended_ = true; }

}  // namespace sorvane
