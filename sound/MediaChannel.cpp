#include "sound/MediaChannel.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QTimer>

#include "sound/MediaBackend.h"
#include "sound/WindowsFileLookup.h"

namespace sorvane {

namespace {

bool settled(QMediaPlayer::MediaStatus status) {
    return status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::InvalidMedia;
}

}  // namespace

QUrl localFileUrl(const QString& name) {
    const QString found = findFileWindowsStyle(name);
    return QUrl::fromLocalFile(found.isEmpty() ? QFileInfo(name).absoluteFilePath() : found);
}

MediaChannel::MediaChannel(QObject* parent)
    : QObject(parent), output_((selectMediaBackend(), new QAudioOutput(this))) {
    replacePlayer();
}

void MediaChannel::replacePlayer() {
    // A failed source goes on reporting errors for a while after it is gone; they
    // must not be taken for errors of the next one. They die with the old player.
    delete player_;
    player_ = new QMediaPlayer(this);
    player_->setAudioOutput(output_);
}

void MediaChannel::clear() {
    player_->stop();
    player_->setSource(QUrl());
}

MediaLoad MediaChannel::load(const QUrl& url, int boundMs) {
    // A stopped player announces its old source as loaded again, so the old source
    // must be gone before we start listening.
    clear();

    // The media layer opens the file on this thread; opening a named pipe blocks
    // until something writes to it, and a device may never end. Only regular files
    // (and folders, which it rejects itself) are handed over.
    if (url.isLocalFile()) {
        const QFileInfo info(url.toLocalFile());
        if (info.exists() && !info.isFile() && !info.isDir()) {
            return {false, QStringLiteral("通常のファイルではありません。")};
        }
    }

    QMediaPlayer& player = *player_;
    QEventLoop loop;
    QString firstError;
    bool failed = false;
    bool timedOut = false;
    // GStreamer follows its precise error with a vaguer one about the state change;
    // the first one is what a person needs to read.
    connect(&player, &QMediaPlayer::errorOccurred, &loop,
            [&](QMediaPlayer::Error error, const QString& text) {
                if (error == QMediaPlayer::NoError) {
                    return;
                }
                if (!failed) {
                    firstError = text;
                }
                failed = true;
                loop.quit();
            });
    connect(&player, &QMediaPlayer::mediaStatusChanged, &loop,
            [&](QMediaPlayer::MediaStatus status) {
                if (settled(status)) {
                    loop.quit();
                }
            });
    QTimer bound;
    bound.setSingleShot(true);
    connect(&bound, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });

    player.setSource(url);
    if (!failed && !settled(player.mediaStatus())) {
        bound.start(boundMs);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }

    MediaLoad result;
    if (failed || player.mediaStatus() == QMediaPlayer::InvalidMedia) {
        result.error = !firstError.isEmpty()             ? firstError
                       : !player.errorString().isEmpty() ? player.errorString()
                                                         : QStringLiteral("形式を認識できません。");
    } else if (player.mediaStatus() == QMediaPlayer::LoadedMedia) {
        if (player.hasAudio()) {
            result.loaded = true;
            return result;
        }
        result.error = QStringLiteral("音声が含まれていません。");
    } else if (timedOut) {
        result.error =
            QStringLiteral("%1 秒待っても読み込みが終わりませんでした。").arg(boundMs / 1000.0);
    } else {
        result.error = QStringLiteral("読み込みが終わりませんでした。");
    }
    clear();
    replacePlayer();
    return result;
}

}  // namespace sorvane
