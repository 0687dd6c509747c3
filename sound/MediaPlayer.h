// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>

#include "quiz/PlatformError.h"
#include "run/Sound.h"

namespace sorvane {

class AudioDecoder;
class AudioEngine;
class OutputWatch;
class SoundOutput;
class TimeStretcher;

// Why Open failed: the sound's name as the quiz wrote it and the decoder's reason, both
// as they came (the reason in the decoders' English, sound/DecodeReasons.h). The window
// words them for the learner; what() is the English, for a log.
class SoundOpenError : public PlatformError {
public:
    SoundOpenError(std::string fileName, std::string reason);
    const std::string& fileName() const { return fileName_; }
    const std::string& reason() const { return reason_; }

private:
    std::string fileName_;
    std::string reason_;
};

// The question player MediaPlayer1. Open opens a decoder for the file on the calling
// thread, with no event loop; Play hands it to the audio thread and returns at once.
class MediaPlayer : public QObject, public QuestionPlayer {
    Q_OBJECT
    Q_PROPERTY(QString fileName READ fileNameQ)
public:
    // `engine` plays its sounds and must outlive it.
    explicit MediaPlayer(AudioEngine& engine, QObject* parent = nullptr);
    ~MediaPlayer() override;

    void setFileName(const std::string& fileName) override;
    QString fileNameQ() const;
    void Open() override;
    void Play() override;
    // Stops and closes the open sound, if any.
    void Close();
    bool isOpen() const;
    bool isPlaying() const;

    // How fast question sounds play, their pitch kept: for a sound under way from where
    // it stands, and for every sound after it. Every question sound passes through a
    // TimeStretcher, which at 1.0 hands the file's samples on untouched.
    void setSpeed(double speed);
    double speed() const { return speed_; }

    // The one way to the sound under way: `command` runs on the audio thread with the
    // sound's stretcher (see SoundOutput::post). setSpeed goes this way; so may a test.
    void postToSound(std::function<void(TimeStretcher& stretcher)> command);

    // What tests and the benchmark watch of the sound.
    OutputWatch& watch();

private:
    SoundOutput* output_;
    std::unique_ptr<AudioDecoder> decoder_;  // opened and not yet played
    // The stretcher of the sound under way, owned by its feed loop on the audio thread;
    // only commands posted to that sound touch it.
    TimeStretcher* stretcher_ = nullptr;
    double speed_ = 1.0;
    std::string fileName_;
    QString path_;
    bool open_ = false;
};

// The one place where a question sound's name becomes the file opened: resolved against
// the current directory, and never read as a web address ("http://host/a.mp3" is a
// relative path like any other).
QString questionSoundPath(const QString& name);

}  // namespace sorvane
