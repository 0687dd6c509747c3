// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/MediaPlayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <stdexcept>
#include <utility>

#include "quiz/WindowsNames.h"
#include "sound/AudioDecoder.h"
#include "sound/DecodeReasons.h"
#include "sound/SoundOutput.h"
#include "sound/TimeStretcher.h"

namespace sorvane {

SoundOpenError::SoundOpenError(std::string fileName, std::string reason)
    : PlatformError("cannot open the sound file \"" + fileName + "\": " + reason),
      fileName_(std::move(fileName)),
      reason_(std::move(reason)) {}

QString questionSoundPath(const QString& name) {
    // In the quiz's folder (the current directory), as written first; a quiz folder made
    // on Windows is read as Windows would read it.
    const std::filesystem::path found =
        findFile(name.toStdString(), {QDir::currentPath().toStdString()});
    return QFileInfo(found.empty() ? name : QString::fromStdString(found.string()))
        .absoluteFilePath();
}

MediaPlayer::MediaPlayer(AudioEngine& engine, QObject* parent)
    : QObject(parent), output_(new SoundOutput(engine, this)) {}

MediaPlayer::~MediaPlayer() { Close(); }

void MediaPlayer::setFileName(const std::string& fileName) { fileName_ = fileName; }

QString MediaPlayer::fileNameQ() const { return QString::fromStdString(fileName_); }

void MediaPlayer::Open() {
    Close();
    if (fileName_.empty()) {
        throw SoundOpenError(fileName_, englishReason(DecodeFailure::NoFileName));
    }
    const QString path = questionSoundPath(QString::fromStdString(fileName_));
    try {
        decoder_ = openPath(path);
    } catch (const AudioDecodeError& error) {
        throw SoundOpenError(fileName_, error.what());
    }
    path_ = path;
    open_ = true;
}

void MediaPlayer::Play() {
    if (!open_) {
        return;
    }
    if (!decoder_) {
        // Played before: from the start again, on a fresh decoder. A file that has
        // gone meanwhile stays silent, as a sound that cannot play does.
        try {
            decoder_ = openPath(path_);
        } catch (const AudioDecodeError&) {
            output_->stop();
            stretcher_ = nullptr;
            return;
        }
    }
    auto stretcher = std::make_unique<TimeStretcher>(std::move(decoder_), speed_);
    stretcher_ = stretcher.get();
    output_->start(std::move(stretcher));
}

void MediaPlayer::setSpeed(double speed) {
    // Refused here, on the caller's thread, rather than by the stretcher on the audio
    // thread.
    if (!(speed > 0 && speed <= TimeStretcher::kMaxSpeed))
        throw std::invalid_argument("speed out of range");
    if (speed == speed_) return;
    speed_ = speed;
    // The sound under way goes on from where it stands.
    postToSound([speed](TimeStretcher& stretcher) { stretcher.setSpeed(speed); });
}

void MediaPlayer::Close() {
    output_->stop();
    stretcher_ = nullptr;
    decoder_.reset();
    open_ = false;
}

bool MediaPlayer::isOpen() const { return open_; }

bool MediaPlayer::isPlaying() const { return open_ && output_->isPlaying(); }

void MediaPlayer::postToSound(std::function<void(TimeStretcher& stretcher)> command) {
    if (!stretcher_) return;
    output_->post([stretcher = stretcher_, command = std::move(command)] { command(*stretcher); });
}

OutputWatch& MediaPlayer::watch() { return output_->watch(); }

}  // namespace sorvane
