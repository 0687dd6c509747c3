// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// On the real window: NEXT to the question sound's first samples handed to the sound
// server, and a click on the right answer to the feedback sound's first samples handed
// to it; then the window thread's CPU time while a 3-second question sound plays. Prints one line per
// round, a "mark" line with the steady clock's time of each
// click (bench.py finds the sound at the sound server's monitor after it), and a
// summary line starting with "summary ".

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/TForm1.h"
#include "run/QuizRun.h"
#include "sound/AudioEngine.h"
#include "sound/FeedbackPlayer.h"
#include "sound/MediaPlayer.h"
#include "sound/SoundOutput.h"

namespace {

constexpr int kSamples = 20;
constexpr int kBoundMs = 10000;

// A 440 Hz tone, 16-bit mono at 16 kHz, `ms` long.
void writeTone(const QString& path, int ms) {
    const int rate = 16000;
    const int samples = rate * ms / 1000;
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

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? -1 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

// CPU time of the calling thread, in milliseconds.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Milliseconds from the start of `action` to the first block `watch`'s sound hands to
// the sound server (taken on the audio thread), once that has been told; -1 if it
// never is.
template <typename Action>
double toFirstBlock(sorvane::OutputWatch& watch, Action action) {
    bool told = false;
    const auto connection =
        QObject::connect(&watch, &sorvane::OutputWatch::firstBlockQueued, [&] { told = true; });
    const auto since = std::chrono::steady_clock::now();
    action();
    const bool ok = QTest::qWaitFor([&] { return told; }, kBoundMs);
    QObject::disconnect(connection);
    if (!ok) return -1;
    return std::chrono::duration<double, std::milli>(watch.firstBlockAt() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    sorvane::AudioEngine audio;

    QTemporaryDir folder;
    const QString tone = folder.filePath(QStringLiteral("tone.wav"));
    // A fifth of a second: over before the answer.
    writeTone(tone, 200);
    const QString longTone = folder.filePath(QStringLiteral("long.wav"));
    writeTone(longTone, 3000);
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
    sorvane::TForm1 form(audio, [&errors](const QString& message) { errors << message; },
                         [&quiz]() -> std::optional<QString> { return quiz; },
                         QStringLiteral(SORVANE_SHIPPED_SOUNDS));
    form.show();
    form.BtHiraku->click();
    sorvane::MediaPlayer& question = *form.MediaPlayer1;
    sorvane::FeedbackPlayer& feedback = form.feedbackPlayer();

    std::vector<double> nextMs, answerMs, next75Ms;
    // One round more than counted: the first warms the sound server connection up. Then
    // as many with the question sound slowed to 0.75 (the answer's sound stays at 1.0),
    // marked "next75".
    for (int round = 0; round <= 2 * kSamples; ++round) {
        const bool slowed = round > kSamples;
        form.setListeningSpeed(slowed ? 0.75 : 1.0);
        const double nextAt = steadySeconds();
        const double next = toFirstBlock(question.watch(), [&] { form.BtNext->click(); });
        const bool ended =
            QTest::qWaitFor([&] { return !question.isPlaying(); }, kBoundMs) && errors.isEmpty();
        // The question's tail must be out of the way before the answer's sound comes.
        QTest::qWait(300);
        QPushButton* right =
            form.BitBtn1->text() == QStringLiteral("はい") ? form.BitBtn1 : form.BitBtn2;
        const double answerAt = steadySeconds();
        const double answer = toFirstBlock(feedback.watch(), [&] { right->click(); });
        // Auto-advance ran NEXT after the answer: the one-question run has ended.
        if (next < 0 || answer < 0 || !ended ||
            !form.Label1->toPlainText().startsWith(QStringLiteral("終了"))) {
            std::fprintf(stderr, "round %d failed: %s\n", round,
                         qPrintable(errors.isEmpty() ? QStringLiteral("no sound")
                                                     : errors.join(QStringLiteral("; "))));
            return 1;
        }
        std::printf("round %d%s: NEXT to first block %.2f ms, answer to first block %.2f ms\n",
                    round, slowed ? " at 0.75" : "", next, answer);
        if (slowed) {
            std::printf("mark next75 %.6f\n", nextAt);
            next75Ms.push_back(next);
        } else if (round > 0) {
            std::printf("mark next %.6f\nmark answer %.6f\n", nextAt, answerAt);
            nextMs.push_back(next);
            answerMs.push_back(answer);
        }
        std::fflush(stdout);
        // Silence between rounds, so the monitor recording shows each onset on its own.
        QTest::qWait(300);
    }
    // The window's thread while a question sound plays: CPU time per second of sound.
    form.setListeningSpeed(1.0);
    question.setFileName(longTone.toStdString());
    question.Open();
    QEventLoop wait;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!question.isPlaying()) wait.quit();
    });
    const double cpuBefore = threadCpuMs();
    QElapsedTimer playing;
    playing.start();
    question.Play();
    poll.start(100);
    wait.exec();
    const double uiMsPerSecond = (threadCpuMs() - cpuBefore) / (playing.elapsed() / 1000.0);
    std::printf(
        "summary next_first_block_ms=%.2f answer_first_block_ms=%.2f "
        "next75_first_block_ms=%.2f ui_ms_per_s=%.3f samples=%d\n",
        median(nextMs), median(answerMs), median(next75Ms), uiMsPerSecond, kSamples);
    std::fflush(stdout);
    form.close();
    return 0;
}
