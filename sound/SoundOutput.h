// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "sound/AudioEngine.h"

class QString;

namespace sorvane {

class SoundOutput;

// What tests and the benchmark watch of a player's sound; the program itself never uses
// it. Read on the window's thread.
class OutputWatch : public QObject {
    Q_OBJECT
public:
    explicit OutputWatch(SoundOutput& output) : output_(output) {}

    bool isPlaying() const;
    // How far the sound has been played, in milliseconds; 0 when none plays.
    qint64 positionMs() const;
    // Length of the sound in milliseconds, or -1 while it is unknown.
    qint64 lengthMs() const;
    // True while the sound goes to the sound server, false on the clock (or none plays).
    bool isAudible() const;
    // When the first block of the last sound was handed to its sink, on the audio thread.
    std::chrono::steady_clock::time_point firstBlockAt() const { return firstBlockAt_; }
    // How much of the sound had been handed to its sink when the last command posted to
    // it ran, in milliseconds of the sound; -1 before one has run.
    qint64 lastCommandAtMs() const;

signals:
    // A feedback sound has been opened and is about to play (`file` is the path used).
    void started(const QString& file);
    // The first block of the sound has been handed to the sink (or to the clock).
    void firstBlockQueued();

private:
    friend class SoundOutput;
    SoundOutput& output_;
    std::chrono::steady_clock::time_point firstBlockAt_{};
};

// Plays one sound at a time through the engine it is given: the sound is decoded and
// written on the audio thread, and this side only starts and stops it and hears, through
// its event queue, that it has ended.
class SoundOutput : public QObject {
    Q_OBJECT
public:
    explicit SoundOutput(AudioEngine& engine, QObject* parent = nullptr);
    ~SoundOutput() override;

    // Stops what was playing and plays `source` from where it stands.
    void start(std::unique_ptr<AudioDecoder> source);
    // Stops at once; nothing more is heard and finished() is not sent.
    void stop();
    bool isPlaying() const { return playing_; }

    // Where a command from the window reaches the sound under way: `command` runs on the
    // audio thread, in order with the sound's own work, while the sound and its source
    // are alive. Dropped when the sound has ended by then.
    void post(std::function<void()> command);

    OutputWatch& watch() { return watch_; }

signals:
    // The sound has played to its end, or ended early when its sink failed.
    void finished();

private:
    friend class OutputWatch;
    void onEvent(quint64 serial, FeedLoop::Event event);

    AudioEngine& engine_;
    std::shared_ptr<AudioEngine::Playback> playback_;
    quint64 serial_ = 0;
    bool playing_ = false;
    qint64 commandAtMs_ = -1;  // written on the audio thread, with the engine's lock held
    OutputWatch watch_;
};

// Opens a decoder on a local path, given in the file system's own encoding.
std::unique_ptr<AudioDecoder> openPath(const QString& path);

}  // namespace sorvane
