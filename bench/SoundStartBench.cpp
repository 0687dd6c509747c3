// From NEXT on the real window to the question's sound playing, with the position
// advancing; and, alternating with it in the same run, the same step done straight on a
// bare media player (load the file, play, wait for the position to move): the floor.
// Prints one line per sample and a summary line starting with "summary ".

#include <QApplication>
#include <QAudioOutput>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/TForm1.h"
#include "run/QuizRun.h"
#include "sound/MediaPlayer.h"

namespace {

constexpr int kSamples = 20;
constexpr int kBoundMs = 5000;

// One second of a 440 Hz tone, 16-bit mono at 16 kHz.
void writeTone(const QString& path) {
    const int rate = 16000;
    const int samples = rate;
    QByteArray data;
    data.resize(samples * 2);
    for (int i = 0; i < samples; ++i) {
        const auto v = static_cast<qint16>(8000 * std::sin(2 * M_PI * 440 * i / rate));
        data[2 * i] = static_cast<char>(v & 0xFF);
        data[2 * i + 1] = static_cast<char>((v >> 8) & 0xFF);
    }
    const auto le32 = [](quint32 v) {
        return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF) + char((v >> 16) & 0xFF) +
               char((v >> 24) & 0xFF);
    };
    const auto le16 = [](quint16 v) { return QByteArray(1, char(v & 0xFF)) + char(v >> 8); };
    QByteArray wav = "RIFF" + le32(36 + data.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) +
                     le32(rate) + le32(rate * 2) + le16(2) + le16(16) + "data" + le32(data.size()) +
                     data;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(wav) != wav.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// Runs events until `done` holds or the bound passes; the milliseconds it took, or -1.
double waitFor(const QElapsedTimer& since, const std::function<bool()>& done) {
    while (!done()) {
        if (since.elapsed() > kBoundMs) {
            return -1;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::usleep(200);
    }
    return static_cast<double>(since.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? -1 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);

    QTemporaryDir folder;
    const QString tone = folder.filePath(QStringLiteral("tone.wav"));
    writeTone(tone);
    const QString quiz = folder.filePath(QStringLiteral("quiz.txt"));
    {
        QFile file(quiz);
        file.open(QIODevice::WriteOnly);
        file.write(
            QStringLiteral("音の始まり\r\n紹介/ヒント\r\n14\r\ntone.wav\r\n聞きなさい。/ヒント\r\n"
                           "はい/いいえ\r\n")
                .toUtf8());
    }

    QStringList errors;
    sorvane::TForm1 form([&errors](const QString& message) { errors << message; },
                         [&quiz]() -> std::optional<QString> { return quiz; },
                         QStringLiteral(SORVANE_SHIPPED_SOUNDS));
    form.show();
    form.BtHiraku->click();
    sorvane::MediaPlayer& ours = *form.MediaPlayer1;

    QMediaPlayer floor;
    QAudioOutput floorOutput;
    floor.setAudioOutput(&floorOutput);
    const QUrl toneUrl = QUrl::fromLocalFile(QFileInfo(tone).absoluteFilePath());

    std::vector<double> nextMs, playingMs, advancingMs, floorLoadedMs, floorAdvancingMs;
    // One round more than counted: the first warms the media layer up.
    for (int round = 0; round <= kSamples; ++round) {
        QElapsedTimer since;
        since.start();
        form.BtNext->click();
        const double next = static_cast<double>(since.nsecsElapsed()) / 1e6;
        const double playing = waitFor(since, [&] { return ours.isPlaying(); });
        const double advancing = waitFor(since, [&] { return ours.position() > 0; });
        // A one-question quiz: the next NEXT ends the run, ready to start again.
        form.BtNext->click();
        if (!errors.isEmpty() || playing < 0 || advancing < 0 ||
            !form.Label1->toPlainText().startsWith(QStringLiteral("終了"))) {
            std::fprintf(stderr, "round %d failed: %s\n", round,
                         qPrintable(errors.isEmpty() ? QStringLiteral("no sound")
                                                     : errors.join(QStringLiteral("; "))));
            return 1;
        }

        floor.stop();
        since.start();
        floor.setSource(toneUrl);
        const double loaded =
            waitFor(since, [&] { return floor.mediaStatus() == QMediaPlayer::LoadedMedia; });
        floor.play();
        const double floorAdvancing = waitFor(since, [&] { return floor.position() > 0; });
        floor.stop();
        floor.setSource(QUrl());
        if (loaded < 0 || floorAdvancing < 0) {
            std::fprintf(stderr, "round %d: the bare player did not play\n", round);
            return 1;
        }

        std::printf(
            "round %d: NEXT returned %.1f ms, playing %.1f ms, advancing %.1f ms; "
            "bare player loaded %.1f ms, advancing %.1f ms\n",
            round, next, playing, advancing, loaded, floorAdvancing);
        if (round > 0) {
            nextMs.push_back(next);
            playingMs.push_back(playing);
            advancingMs.push_back(advancing);
            floorLoadedMs.push_back(loaded);
            floorAdvancingMs.push_back(floorAdvancing);
        }
    }
    std::printf(
        "summary next_ms=%.2f playing_ms=%.2f advancing_ms=%.2f floor_loaded_ms=%.2f "
        "floor_advancing_ms=%.2f samples=%d\n",
        median(nextMs), median(playingMs), median(advancingMs), median(floorLoadedMs),
        median(floorAdvancingMs), kSamples);
    std::fflush(stdout);
    form.close();
    return 0;
}
