// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <memory>

namespace sorvane {
class AudioEngine;
class MediaPlayer;
}  // namespace sorvane

namespace sorvane::edit {

// Play: a question's sound through the program's own audio engine. The one place the
// editor touches the sound layer.
class SoundPreview {
public:
    explicit SoundPreview(AudioEngine& engine);
    ~SoundPreview();

    // The file a question's sound name stands for in `quizFolder`, found as the player
    // finds it; empty when there is none.
    static QString find(const QString& name, const QString& quizFolder);

    // Plays the file at `path`, stopping what played before. Throws PlatformError,
    // whose message names the file, when it cannot be decoded.
    void play(const QString& path);
    void stop();

private:
    AudioEngine& engine_;
    std::unique_ptr<MediaPlayer> player_;
};

// Copies `source` into `quizFolder` under its own name, or, when a file of that name is
// there already, under the first free "name-2.ext", "name-3.ext", ...; never over a
// file. A source already in the folder is used as it is. Returns the name relative to
// the folder, or empty with `error` set.
QString importSound(const QString& source, const QString& quizFolder, QString* error);

}  // namespace sorvane::edit
