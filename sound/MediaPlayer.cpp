#include "sound/MediaPlayer.h"

#include <QMediaPlayer>

#include "quiz/PlatformError.h"
#include "sound/MediaChannel.h"

namespace sorvane {

namespace {

// Long enough for any local file on a slow disk; short enough that a stuck media
// layer shows up as an error rather than a frozen window.
constexpr int kOpenBoundMs = 10000;

std::string openError(const std::string& fileName, const QString& reason) {
    return QStringLiteral("サウンドファイル \"%1\" を開けません: %2")
        .arg(QString::fromStdString(fileName), reason)
        .toStdString();
}

}  // namespace

MediaPlayer::MediaPlayer(QObject* parent) : QObject(parent), channel_(new MediaChannel(this)) {}

MediaPlayer::~MediaPlayer() { Close(); }

void MediaPlayer::setFileName(const std::string& fileName) { fileName_ = fileName; }

std::string MediaPlayer::fileName() const { return fileName_; }

QString MediaPlayer::fileNameQ() const { return QString::fromStdString(fileName_); }

void MediaPlayer::Open() {
    Close();
    if (fileName_.empty()) {
        // An empty source would never load; say so at once instead of waiting.
        throw PlatformError(openError(fileName_, QStringLiteral("ファイル名がありません。")));
    }
    const MediaLoad load =
        channel_->load(localFileUrl(QString::fromStdString(fileName_)), kOpenBoundMs);
    if (!load.loaded) {
        throw PlatformError(openError(fileName_, load.error));
    }
    open_ = true;
}

void MediaPlayer::Play() {
    if (open_) {
        channel_->player().play();
    }
}

void MediaPlayer::Close() {
    channel_->clear();
    open_ = false;
}

bool MediaPlayer::isOpen() const { return open_; }

bool MediaPlayer::isPlaying() const {
    return open_ && channel_->player().playbackState() == QMediaPlayer::PlayingState;
}

qint64 MediaPlayer::position() const { return open_ ? channel_->player().position() : 0; }

}  // namespace sorvane
