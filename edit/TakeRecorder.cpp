// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "edit/TakeRecorder.h"

#include <utility>

#include "sound/AudioEngine.h"
#include "sound/Recording.h"

namespace sorvane::edit {

TakeRecorder::TakeRecorder(AudioEngine& engine) : engine_(engine) {
    timer_.setInterval(kGatherMs);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { gather(); });
}

TakeRecorder::~TakeRecorder() { cancel(); }

void TakeRecorder::start() {
    cancel();
    take_ = {};
    told_ = false;
    // Nothing to do on the audio thread: the window's own gathering sees the first
    // fragment and the end, so no call crosses to a window that may have gone.
    recording_ = engine_.record([](Recording::Event) {});
    timer_.start();
}

void TakeRecorder::gather() {
    if (!recording_) return;
    float peak = 0.0f;
    bool over = false;
    bool lost = false;
    QString inputName;
    {
        AudioEngine::Lock lock(engine_);
        std::vector<float> more = recording_->takeFrames();
        if (take_.frames.empty()) {
            take_.frames = std::move(more);
        } else {
            take_.frames.insert(take_.frames.end(), more.begin(), more.end());
        }
        peak = recording_->takePeak();
        take_.channels = recording_->channels();
        take_.rate = recording_->rate();
        if (!told_ && recording_->framesRecorded() > 0) {
            told_ = true;
            inputName = QString::fromStdString(recording_->inputName());
        }
        over = recording_->ended();
        lost = recording_->lost();
    }
    if (!inputName.isNull()) emit started(inputName);
    emit level(peak);
    if (over) {
        timer_.stop();
        if (!lost) {
            recording_.reset();
            take_ = {};
        }
        emit ended(lost);
    }
}

RecordedTake TakeRecorder::stop() {
    if (recording_) {
        engine_.stopRecording(recording_);
        timer_.stop();
        // What arrived since the last gathering.
        AudioEngine::Lock lock(engine_);
        std::vector<float> more = recording_->takeFrames();
        take_.frames.insert(take_.frames.end(), more.begin(), more.end());
        take_.channels = recording_->channels();
        take_.rate = recording_->rate();
    }
    recording_.reset();
    return std::exchange(take_, {});
}

void TakeRecorder::cancel() {
    if (recording_) engine_.stopRecording(recording_);
    timer_.stop();
    recording_.reset();
    take_ = {};
}

}  // namespace sorvane::edit
