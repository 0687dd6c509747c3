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

class SoundOutput;

// Plays "seikai.wav" / "gotou.wav" to its end, letting the window repaint but handling
// no user input meanwhile. Files are looked up in the current directory first, then in
// `dataFolder` (empty: no fallback). A file is decoded once and kept in memory while
// its size and modification time stay the same; a long one is streamed instead.
class FeedbackPlayer : public QObject, public FeedbackSound {
    Q_OBJECT
public:
    explicit FeedbackPlayer(QString dataFolder, QObject* parent = nullptr);
    ~FeedbackPlayer() override;
    void play(const std::string& fileName) override;
    // Ends the wait of a play() under way soon (the window is closing); UI thread.
    void stop();

    SoundOutput& output() { return *output_; }

signals:
    // A sound has been opened and is about to play (`file` is the path used); not sent
    // for a missing or unplayable file.
    void started(const QString& file);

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
    bool busy_ = false;
    QEventLoop* waiting_ = nullptr;
};

// The one place where a feedback sound's bare name becomes a file: in the current
// directory if it is there, else in `dataFolder` if it is there, else an empty string.
QString findSoundFile(const QString& name, const QString& dataFolder);

}  // namespace sorvane
