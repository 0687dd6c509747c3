// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <optional>

#include "sound/AudioDecoder.h"
#include "sound/PcmConverter.h"

class QAudioSink;
class QIODevice;

namespace sorvane {

// Plays one sound at a time from a decoder through its own QAudioSink, fed in small
// pulls from a timer on the calling thread. The sink gets the file's own rate and
// channels. With no output device the sound is not heard but still takes its time on
// a clock of our own, so whoever waits for it waits as long.
class SoundOutput : public QObject {
    Q_OBJECT
public:
    explicit SoundOutput(QObject* parent = nullptr);
    ~SoundOutput() override;

    // Stops what was playing and plays `source` from where it stands.
    void start(std::unique_ptr<AudioDecoder> source);
    // Stops at once; nothing more is heard.
    void stop();

    bool isPlaying() const { return playing_; }
    // How far the sound has been played, in milliseconds.
    qint64 positionMs() const;
    // Length of the sound in milliseconds, or -1 while it is unknown.
    qint64 lengthMs() const;
    // True while the sound is heard through a device, false on our own clock.
    bool isAudible() const { return io_ != nullptr; }

signals:
    // The first block of the sound has been handed to the sink (or to the clock).
    void firstBlockQueued();
    // The sound has played to its end, or ended early on a device error.
    void finished();

private:
    void feed();
    void feedSink();
    void feedClock();
    // Decodes up to `frames` frames; false when the decoder is exhausted or broken.
    std::int64_t decode(std::int64_t frames);
    void finish();
    // Lets go of the sink without destroying it on the spot.
    void retireSink();
    std::int64_t framesToMs(std::int64_t frames) const;

    std::unique_ptr<AudioDecoder> source_;
    AudioFormat format_;
    QAudioSink* sink_ = nullptr;
    QIODevice* io_ = nullptr;  // set while a sound plays through the sink
    std::optional<PcmConverter> converter_;
    QByteArray pending_;  // converted bytes the sink has not taken yet
    std::vector<float> block_;
    std::int64_t decodedFrames_ = 0;
    qint64 paddingLeft_ = 0;  // silence still to write after the last sample
    bool sourceDone_ = false;
    bool playing_ = false;
    bool announced_ = false;
    QElapsedTimer clock_;
    qint64 lastProcessedUs_ = -1;
    QElapsedTimer sinceProgress_;  // since the played time last moved, once all is written
    QTimer tick_;
};

// Says once per process, on standard error, that sounds cannot be heard.
void reportNoAudioOutput();

// Opens a decoder on a local path, given in the file system's own encoding.
std::unique_ptr<AudioDecoder> openPath(const QString& path);

// Deletes the sinks retired since the event loop last ran. Call it once the window is
// gone and the event loop has ended, while the application object still exists: a sink
// left over then would be torn down with the sound server's connection at exit, which
// can abort the process.
void releaseRetiredSinks();

}  // namespace sorvane
