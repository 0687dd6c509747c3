// Start-up floor with sound: the plain window, plus a media player that loads a short
// WAV ("seikai.wav" in the current folder) before the window is shown, as the program's
// start-up does.

#include <QApplication>
#include <QAudioOutput>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>

#include "bench/FloorWindow.h"
#include "bench/IdleSignal.h"

int main(int argc, char** argv) {
    // The same media backend as the program, chosen the same way.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) {
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    }
    QApplication app(argc, argv);
    const auto window = sorvane::bench::makeFloorWindow();

    QMediaPlayer player;
    QAudioOutput output;
    player.setAudioOutput(&output);
    QEventLoop loop;
    QObject::connect(
        &player, &QMediaPlayer::mediaStatusChanged, &loop, [&](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::InvalidMedia) {
                loop.quit();
            }
        });
    QObject::connect(&player, &QMediaPlayer::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    player.setSource(
        QUrl::fromLocalFile(QFileInfo(QStringLiteral("seikai.wav")).absoluteFilePath()));
    if (player.mediaStatus() != QMediaPlayer::LoadedMedia) {
        loop.exec();
    }
    if (player.mediaStatus() != QMediaPlayer::LoadedMedia) {
        std::fputs("seikai.wav did not load\n", stderr);
        return 1;
    }

    window->show();
    sorvane::bench::announceIdleAndQuit(*window);
    return QApplication::exec();
}
