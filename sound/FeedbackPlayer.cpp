#include "sound/FeedbackPlayer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QTimer>

#include "sound/MediaChannel.h"
#include "sound/WindowsFileLookup.h"

namespace sorvane {

namespace {

constexpr int kLoadBoundMs = 5000;
// Added to the sound's length: the device may start a little late.
constexpr int kEndMarginMs = 2000;
// Used until the media layer knows the length (some compressed files learn it while
// playing).
constexpr int kUnknownLengthBoundMs = 10000;

bool isFile(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

}  // namespace

QString findSoundFile(const QString& name, const QString& dataFolder) {
    if (name.isEmpty()) {
        return {};
    }
    // Looked up afresh every time: the current directory changes with each quiz, and
    // the quiz author's own sounds beside the quiz win over the shipped ones.
    if (isFile(name)) {
        return QFileInfo(name).absoluteFilePath();
    }
    if (const QString own = findFileWindowsStyle(name); QFileInfo(own).isFile()) return own;
    if (!dataFolder.isEmpty()) {
        const QString shipped = QDir(dataFolder).filePath(name);
        if (isFile(shipped)) {
            return QFileInfo(shipped).absoluteFilePath();
        }
    }
    return {};
}

FeedbackPlayer::FeedbackPlayer(QString dataFolder, QObject* parent)
    : QObject(parent), dataFolder_(std::move(dataFolder)) {}

void FeedbackPlayer::play(const std::string& fileName) {
    // Non-input events still run while we wait; a sound asked for from one of them
    // would nest inside this one, so it is skipped.
    if (busy_) {
        return;
    }
    const QString path = findSoundFile(QString::fromStdString(fileName), dataFolder_);
    if (path.isEmpty()) {
        return;
    }
    if (channel_ == nullptr) {
        channel_ = new MediaChannel(this);
    }
    busy_ = true;
    const MediaLoad load = channel_->load(QUrl::fromLocalFile(path), kLoadBoundMs);
    if (!load.loaded) {
        busy_ = false;
        return;
    }
    emit started(path);

    QMediaPlayer* player = &channel_->player();
    QEventLoop loop;
    QTimer bound;
    bound.setSingleShot(true);
    QElapsedTimer sincePlay;
    const auto boundFor = [&](qint64 durationMs) {
        const qint64 total = durationMs > 0 ? durationMs + kEndMarginMs : kUnknownLengthBoundMs;
        return static_cast<int>(qMax<qint64>(0, total - sincePlay.elapsed()));
    };
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(player, &QMediaPlayer::durationChanged, &loop,
                     [&](qint64 durationMs) { bound.start(boundFor(durationMs)); });
    QObject::connect(player, &QMediaPlayer::playbackStateChanged, &loop,
                     [&](QMediaPlayer::PlaybackState state) {
                         if (state == QMediaPlayer::StoppedState) {
                             loop.quit();
                         }
                     });
    QObject::connect(
        player, &QMediaPlayer::mediaStatusChanged, &loop, [&](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia) {
                loop.quit();
            }
        });
    QObject::connect(player, &QMediaPlayer::errorOccurred, &loop, [&](QMediaPlayer::Error error) {
        if (error != QMediaPlayer::NoError) {
            loop.quit();
        }
    });

    sincePlay.start();
    bound.start(boundFor(player->duration()));
    player->play();
    // Input that arrives meanwhile stays queued and is handled after the sound.
    if (player->playbackState() == QMediaPlayer::PlayingState) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    channel_->clear();
    busy_ = false;
}

}  // namespace sorvane
