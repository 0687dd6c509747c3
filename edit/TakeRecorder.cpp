// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "edit/TakeRecorder.h"

#include <utility>

#include "sound/AudioEngine.h"
#include "sound/Recording.h"

namespace sorvane::edit {

// Records one take at a time and hands it over whole. start() opens a recording and the timer,
// gather() drains it into pieces_ under the engine's lock, and stop() drains the rest and joins
// the pieces. A null recording_ means there is nothing to drain, and reset() clears what one take
// would leave to the next.
TakeRecorder::TakeRecorder(AudioEngine& engine) : engine_(engine) {
    timer_.setInterval(kGatherMs);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { gather(); });
}

TakeRecorder::~TakeRecorder() { cancel(); }

void TakeRecorder::start() {
    cancel();
    // Nothing to do on the audio thread: the window's own gathering sees the first
    // fragment and the end, so no call crosses to a window that may have gone.
    recording_ = engine_.record([](Recording::Event) {});
    timer_.start();
}

void TakeRecorder::reset() {
    pieces_.clear();
    samples_ = 0;
    take_ = {};
    told_ = false;
}

void TakeRecorder::takeWhatIsLeft() {
    // Called with the engine's lock held.
    std::vector<float> more = recording_->takeFrames();
    // Counts single floats, not frames: 96000 of them at 2 channels and 48000 Hz make one second.
    samples_ += more.size();
    if (!more.empty()) pieces_.push_back(std::move(more));
    take_.channels = recording_->channels();
    take_.rate = recording_->rate();
}

void TakeRecorder::gather() {
    if (!recording_) return;
    float peak = 0.0f;
    bool over = false;
    bool lost = false;
    QString inputName;
    {
        AudioEngine::Lock lock(engine_);
        takeWhatIsLeft();
        peak = recording_->takePeak();
        if (!told_ && recording_->framesRecorded() > 0) {
            told_ = true;
            inputName = QString::fromStdString(recording_->inputName());
        }
        over = recording_->ended();
        lost = recording_->lost();
    }
    // Signals go out after the lock is released, so a slot may take it again or run long without
    // holding up the engine.
    if (!inputName.isNull()) emit started(inputName);
    emit level(peak);
    if (over) {
        timer_.stop();
        // A lost take keeps recording_ and its pieces, so recording() stays true until stop() or
        // cancel().
        if (!lost) {
            recording_.reset();
            reset();
        }
        emit ended(lost);
    }
}

RecordedTake TakeRecorder::stop() {
    if (recording_) {
        // Stopped before the last drain, which then picks up the tail; with no recording the
        // result is an empty take.
        engine_.stopRecording(recording_);
        timer_.stop();
        AudioEngine::Lock lock(engine_);
        takeWhatIsLeft();
    }
    recording_.reset();
    RecordedTake take = take_;
    take.frames.reserve(samples_);
    for (const std::vector<float>& piece : pieces_) {
        take.frames.insert(take.frames.end(), piece.begin(), piece.end());
    }
    reset();
    return take;
}

void TakeRecorder::cancel() {
    if (recording_) engine_.stopRecording(recording_);
    timer_.stop();
    recording_.reset();
    reset();
}

}  // namespace sorvane::edit
