// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/SoundOutput.h"

#include <QFile>
#include <QPointer>

#include "sound/OpenAudioDecoder.h"

namespace sorvane {

bool OutputWatch::isPlaying() const { return output_.isPlaying(); }

qint64 OutputWatch::positionMs() const {
    if (!output_.playing_ || !output_.playback_) return 0;
    AudioEngine::Lock lock(output_.engine_);
    return output_.playback_->loop().playedMs();
}

qint64 OutputWatch::lengthMs() const {
    if (!output_.playback_) return -1;
    AudioEngine::Lock lock(output_.engine_);
    return output_.playback_->loop().lengthMs();
}

bool OutputWatch::isAudible() const {
    if (!output_.playing_ || !output_.playback_) return false;
    AudioEngine::Lock lock(output_.engine_);
    return output_.playback_->loop().audible();
}

qint64 OutputWatch::lastCommandAtMs() const {
    AudioEngine::Lock lock(output_.engine_);
    return output_.commandAtMs_;
}

SoundOutput::SoundOutput(AudioEngine& engine, QObject* parent)
    : QObject(parent), engine_(engine), watch_(*this) {}

SoundOutput::~SoundOutput() { stop(); }

void SoundOutput::start(std::unique_ptr<AudioDecoder> source) {
    stop();
    if (!source) return;
    const AudioFormat format = source->format();
    if (format.sampleRate <= 0 || format.channels <= 0) return;
    const quint64 serial = ++serial_;
    playing_ = true;
    commandAtMs_ = -1;
    // Called on the audio thread: the event crosses to this object's thread. Once this
    // object is gone (it stops the sound first) nothing more is sent.
    playback_ = engine_.play(std::move(source), [this, serial](FeedLoop::Event event) {
        QMetaObject::invokeMethod(
            this, [this, serial, event] { onEvent(serial, event); }, Qt::QueuedConnection);
    });
}

void SoundOutput::stop() {
    ++serial_;  // events of the stopped sound still queued are ignored
    playing_ = false;
    if (playback_) {
        engine_.stop(playback_);
        playback_.reset();
    }
}

void SoundOutput::post(std::function<void()> command) {
    if (!playback_) return;
    // A sound that has ended has stopped or been let go by this object first, so `this`
    // is still there whenever the command runs.
    engine_.post([this, playback = playback_, command = std::move(command)] {
        if (playback->loop().ended()) return;
        command();
        commandAtMs_ = playback->loop().writtenMs();
    });
}

void SoundOutput::onEvent(quint64 serial, FeedLoop::Event event) {
    if (serial != serial_) return;
    switch (event) {
        case FeedLoop::Event::FirstBlock: {
            AudioEngine::Lock lock(engine_);
            watch_.firstBlockAt_ = playback_->loop().firstBlockAt();
        }
            emit watch_.firstBlockQueued();
            break;
        case FeedLoop::Event::Ended:
            playing_ = false;
            emit finished();
            break;
    }
}

std::unique_ptr<AudioDecoder> openPath(const QString& path) {
    return openAudioDecoder(QFile::encodeName(path).toStdString());
}

}  // namespace sorvane
