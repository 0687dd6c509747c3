// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/SoundOutput.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QMediaDevices>

#include <algorithm>
#include <atomic>
#include <iostream>

namespace sorvane {

namespace {

// The sink is fed this often; its buffer holds several ticks' worth.
constexpr int kTickMs = 10;
// Asked of the sink: enough to ride out a busy moment of the window.
constexpr int kBufferMs = 400;
// Decoded per pull, so one tick never decodes much.
constexpr std::int64_t kBlockFrames = 2048;
// A sink whose played time stands still this long after the last sample was handed
// over has stopped playing us; the sound ends there. An idle sound server may take
// a second or two before it starts a new stream, so this is well above that.
constexpr qint64 kStallMs = 4000;

}  // namespace

void reportNoAudioOutput() {
    static std::atomic<bool> said{false};
    if (!said.exchange(true)) {
        std::cerr << "Sorvane: no audio output device; sounds are timed but not heard.\n";
    }
}

SoundOutput::SoundOutput(QObject* parent) : QObject(parent) {
    tick_.setTimerType(Qt::PreciseTimer);
    tick_.setInterval(kTickMs);
    connect(&tick_, &QTimer::timeout, this, &SoundOutput::feed);
}

SoundOutput::~SoundOutput() {
    stop();
    retireSink();
}

void SoundOutput::retireSink() {
    if (sink_ == nullptr) {
        return;
    }
    // The toolkit's PulseAudio sink runs posted events in its destructor; deleted here,
    // inside a handler or the window's own destruction, they would re-enter half-built
    // or half-gone objects. It goes from the event loop instead, or from
    // releaseRetiredSinks() once the loop has ended. Not with the application object:
    // by then the sound server connection is gone and the destructor crashes.
    sink_->disconnect(this);
    sink_->stop();
    sink_->deleteLater();
    sink_ = nullptr;
}

void SoundOutput::start(std::unique_ptr<AudioDecoder> source) {
    stop();
    if (!source) {
        return;
    }
    source_ = std::move(source);
    format_ = source_->format();
    if (format_.sampleRate <= 0 || format_.channels <= 0) {
        source_.reset();
        return;
    }
    block_.resize(std::size_t(kBlockFrames * format_.channels));
    decodedFrames_ = 0;
    paddingLeft_ = 0;
    sourceDone_ = false;
    announced_ = false;
    lastProcessedUs_ = -1;
    sinceProgress_.invalidate();
    pending_.clear();

    // Asked afresh for every sound: the sound server may have come or gone meanwhile.
    // A sink started on a null device crashes, so it is never made for one.
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    const QAudioFormat format = device.isNull() ? QAudioFormat() : sinkFormatFor(format_, device);
    // A fresh sink for every sound: a stopped one started again stalled now and then.
    retireSink();
    if (format.isValid()) {
        // No parent: the toolkit hands a sink's parent on to the sink's own inner
        // object, which would then die with that parent and leave the sink dangling.
        sink_ = new QAudioSink(device, format);
        sink_->setBufferSize(format.bytesForDuration(qint64(kBufferMs) * 1000));
        connect(sink_, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
            // A device that fails mid-sound ends it quietly; the next sound tries again.
            if (state == QAudio::StoppedState && io_ != nullptr &&
                sink_->error() != QAudio::NoError) {
                finish();
            }
        });
        converter_.emplace(format_, format);
        io_ = sink_->start();
        if (io_ == nullptr || sink_->error() != QAudio::NoError) {
            io_ = nullptr;
            converter_.reset();
            retireSink();
        }
    }
    if (io_ == nullptr) {
        reportNoAudioOutput();
    }
    playing_ = true;
    clock_.start();
    feed();
    if (playing_) {
        tick_.start();
    }
}

void SoundOutput::stop() {
    tick_.stop();
    if (io_ != nullptr) {
        io_ = nullptr;
        sink_->stop();
    }
    converter_.reset();
    source_.reset();
    pending_.clear();
    playing_ = false;
}

std::int64_t SoundOutput::framesToMs(std::int64_t frames) const {
    return format_.sampleRate > 0 ? frames * 1000 / format_.sampleRate : 0;
}

qint64 SoundOutput::lengthMs() const {
    if (sourceDone_) {
        return framesToMs(decodedFrames_);
    }
    const std::int64_t frames = source_ ? source_->frameCount() : -1;
    return frames >= 0 ? framesToMs(frames) : -1;
}

qint64 SoundOutput::positionMs() const {
    if (!playing_) {
        return 0;
    }
    const qint64 played = io_ != nullptr ? sink_->processedUSecs() / 1000 : clock_.elapsed();
    return std::min<qint64>(played, framesToMs(decodedFrames_));
}

std::int64_t SoundOutput::decode(std::int64_t frames) {
    if (sourceDone_ || !source_) {
        return 0;
    }
    std::int64_t got = 0;
    try {
        got = source_->read(block_.data(), std::min(frames, kBlockFrames));
    } catch (const AudioDecodeError&) {
        // Broken data further in: what was decoded is played, the rest is not.
        got = 0;
    }
    if (got <= 0) {
        sourceDone_ = true;
        return 0;
    }
    decodedFrames_ += got;
    return got;
}

void SoundOutput::feed() {
    if (!playing_) {
        return;
    }
    if (io_ != nullptr) {
        feedSink();
    } else {
        feedClock();
    }
}

void SoundOutput::feedSink() {
    const int bytesPerFrame = sink_->format().bytesPerFrame();
    qint64 room = sink_->bytesFree();
    while (room > 0) {
        if (pending_.isEmpty()) {
            if (!sourceDone_) {
                const std::int64_t frames = decode(std::max<qint64>(1, room / bytesPerFrame));
                if (frames > 0) {
                    converter_->convert(block_.data(), frames, pending_);
                    continue;
                }
                // The sound server starts a stream only once its buffer has filled;
                // silence after the last sample fills it for a sound shorter than
                // that, and the end is taken from the samples played, not from it.
                paddingLeft_ = sink_->bufferSize();
            }
            if (paddingLeft_ <= 0) {
                break;
            }
            const qint64 n = std::min(room, paddingLeft_) / bytesPerFrame * bytesPerFrame;
            if (n <= 0) {
                break;
            }
            pending_ = QByteArray(
                n, sink_->format().sampleFormat() == QAudioFormat::UInt8 ? char(0x80) : char(0));
            paddingLeft_ -= n;
        }
        const qint64 written =
            io_->write(pending_.constData(), std::min(room, qint64(pending_.size())));
        if (written <= 0) {
            break;
        }
        if (!announced_) {
            announced_ = true;
            emit firstBlockQueued();
            if (!playing_) return;
        }
        pending_.remove(0, written);
        room -= written;
    }

    if (!sourceDone_) {
        return;
    }
    const qint64 lengthUs = framesToMs(decodedFrames_) * 1000;
    const bool played = sink_->processedUSecs() >= lengthUs;
    if (!sinceProgress_.isValid()) {
        sinceProgress_.start();
    }
    const bool drained =
        pending_.isEmpty() && paddingLeft_ <= 0 && sink_->state() == QAudio::IdleState;
    const qint64 processed = sink_->processedUSecs();
    if (processed != lastProcessedUs_) {
        lastProcessedUs_ = processed;
        sinceProgress_.start();
    }
    const bool overdue = sinceProgress_.elapsed() > kStallMs;
    if (played || drained || overdue || sink_->state() == QAudio::StoppedState) {
        finish();
    }
}

void SoundOutput::feedClock() {
    // Decode (and drop) as much as the clock says has been played, so a sound of
    // unknown length still lasts as long as it would have been heard.
    const std::int64_t due = clock_.elapsed() * format_.sampleRate / 1000 + kBlockFrames;
    while (!sourceDone_ && decodedFrames_ < due) {
        if (decode(due - decodedFrames_) > 0 && !announced_) {
            announced_ = true;
            emit firstBlockQueued();
            if (!playing_) return;
        }
    }
    if (sourceDone_ && clock_.elapsed() >= framesToMs(decodedFrames_)) {
        finish();
    }
}

void SoundOutput::finish() {
    if (!playing_) {
        return;
    }
    stop();
    emit finished();
}

std::unique_ptr<AudioDecoder> openPath(const QString& path) {
    return openAudioDecoder(QFile::encodeName(path).toStdString());
}

void releaseRetiredSinks() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace sorvane
