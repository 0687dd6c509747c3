// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

#include "run/Sound.h"
#include "sound/AudioDecoder.h"

class QEventLoop;

namespace sorvane {

class AudioEngine;
class OutputWatch;
class SoundOutput;

// Plays "seikai.wav" / "gotou.wav" to its last sample, letting the window repaint but
// handling no user input meanwhile. Files are looked up in the current directory first, then in
// `dataFolder` (empty: no fallback). A file is decoded once and kept in memory while
// its size and modification time stay the same; a long one is streamed instead.
class FeedbackPlayer : public QObject, public FeedbackSound {
    Q_OBJECT
public:
    // `engine` plays its sounds and must outlive it.
    FeedbackPlayer(AudioEngine& engine, QString dataFolder, QObject* parent = nullptr);
    ~FeedbackPlayer() override;
    void play(const std::string& fileName) override;
    // Ends the sound under way, so that a play() waiting for it returns at once. For the
    // window's thread, also from an event handled during that wait.
    void stop();

    // What tests and the benchmark watch of the sound; its started() is sent when a
    // sound has been opened and is about to play, not for a missing or unplayable file.
    OutputWatch& watch();

private:
    struct Decoded {
        qint64 size = 0;
        QDateTime modified;
        AudioFormat format;
        std::shared_ptr<const std::vector<float>> samples;  // null: too long, streamed
    };
    // A source for the sound at `path`: from memory when it is (or can be) kept there.
    // Throws AudioDecodeError.
    std::unique_ptr<AudioDecoder> sourceFor(const QString& path);

    QString dataFolder_;
    SoundOutput* output_;
    QHash<QString, Decoded> decoded_;
    QEventLoop* waiting_ = nullptr;  // while play() waits for the end
    bool busy_ = false;
};

// The one place where a feedback sound's bare name becomes a file: in the current
// directory if it is there, else in `dataFolder` if it is there, else an empty string.
QString findSoundFile(const QString& name, const QString& dataFolder);

}  // namespace sorvane
