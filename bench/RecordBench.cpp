// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The quiz editor's window while Record runs, on the real window (offscreen) and the
// private sound server's default input: the window thread's CPU time per second of
// take, gathering what the audio thread recorded and moving the level meter included,
// while another program (paplay) plays the sample quiz's speech into the sink whose
// monitor is the input, so the meter moves as it does for a voice.
// Then, for the floor under that figure, the same window without a take, its event loop
// woken as often by a timer that does nothing.
// Prints a summary line starting with "summary "; bench.py holds it against 2 ms.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <time.h>

#include <cstdio>
#include <fstream>

#include "bench/SpeechMaterial.h"
#include "edit/EditorWindow.h"
#include "edit/TakeRecorder.h"
#include "sound/AudioEngine.h"
#include "sound/TakeFile.h"

namespace {

using sorvane::edit::EditorWindow;

constexpr int kBoundMs = 10000;
constexpr double kTakeSeconds = 10.0;
constexpr double kFloorSeconds = 5.0;

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

EditorWindow::Services quietServices(const QTemporaryDir& state) {
    EditorWindow::Services services;
    services.ask = [](QWidget*, EditorWindow::Question, const QString&) {
        return EditorWindow::Reply::No;
    };
    services.tell = [](QWidget*, const QString& text) {
        std::fprintf(stderr, "told: %s\n", qPrintable(text));
    };
    services.chooseSound = [](QWidget*, const QString&) { return QString(); };
    services.chooseSavePath = [](QWidget*, const QString&) { return QString(); };
    services.start = [](const QString&, const QStringList&) { return true; };
    services.recoveryFolder = state.path();
    return services;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    sorvane::AudioEngine audio;
    QTemporaryDir folder;
    const QString quiz = folder.filePath(QStringLiteral("quiz.txt"));
    std::ofstream(quiz.toStdString()) << "T\r\nI\r\n\r\nq.wav\r\ntext/\r\nanswer\r\n";

    EditorWindow window(audio, quietServices(folder));
    window.start(quiz);
    window.show();
    window.selectQuestion(0);
    auto* record = window.findChild<QAbstractButton*>(QStringLiteral("Record"));
    if (!QTest::qWaitFor([&] { return record->isEnabled(); }, kBoundMs)) {
        std::fprintf(stderr, "Record never became enabled: %s\n",
                     qPrintable(record->accessibleDescription()));
        return 1;
    }
    // Speech for the whole take, from a program of its own: its playing is not the
    // window's work.
    QTemporaryDir speechFolder;
    const sorvane::bench::Material speech =
        sorvane::bench::sampleSpeech(SORVANE_EXAMPLES, kTakeSeconds + 4.0);
    const auto speechFile =
        sorvane::writeTake(speechFolder.path().toStdString(), speech.samples, speech.rate);
    QProcess speaker;
    speaker.start(QStringLiteral("paplay"), {QString::fromStdString(speechFile.string())});
    if (!speaker.waitForStarted(kBoundMs)) {
        std::fprintf(stderr, "paplay did not start\n");
        return 1;
    }
    record->click();
    if (!QTest::qWaitFor([&] { return window.takeSeconds() > 0.0; }, kBoundMs)) {
        std::fprintf(stderr, "the take delivered nothing\n");
        return 1;
    }
    // How often the meter showed a new level during the measured take.
    int meterMoves = 0;
    QObject::connect(window.findChild<QProgressBar*>(QStringLiteral("InputLevel")),
                     &QProgressBar::valueChanged, [&meterMoves] { ++meterMoves; });
    const double cpuBefore = threadCpuMs();
    const double takeBefore = window.takeSeconds();
    QElapsedTimer wall;
    wall.start();
    // The window's own event loop, looked in on only when the take should be long enough
    // by the clock: a poll of the benchmark's own would wake the window's thread and
    // count as its work.
    QEventLoop wait;
    QTimer look;
    look.setSingleShot(true);
    QObject::connect(&look, &QTimer::timeout, [&] {
        const double missing = takeBefore + kTakeSeconds - window.takeSeconds();
        if (missing <= 0.0 || !window.recording() ||
            wall.elapsed() > qint64(kTakeSeconds * 1000) + kBoundMs) {
            wait.quit();
        } else {
            look.start(int(missing * 1000.0) + 20);
        }
    });
    look.start(int(kTakeSeconds * 1000.0));
    wait.exec();
    if (window.takeSeconds() < takeBefore + kTakeSeconds) {
        std::fprintf(stderr, "the take stopped growing\n");
        return 1;
    }
    const double cpuMs = threadCpuMs() - cpuBefore;
    const int meterAtEnd = meterMoves;
    const double wallSeconds = double(wall.elapsed()) / 1000.0;

    const double seconds = window.takeSeconds() - takeBefore;
    // Cancelled: the benchmark's take is not kept.
    QTest::keyClick(&window, Qt::Key_Escape);
    if (window.recording()) return 1;
    speaker.kill();
    speaker.waitForFinished(kBoundMs);

    // The floor under that figure: the same window, no take, its event loop woken as
    // often as the gathering wakes it, by a timer that does nothing.
    QTimer empty;
    empty.setTimerType(Qt::PreciseTimer);
    QObject::connect(&empty, &QTimer::timeout, [] {});
    QTimer end;
    end.setSingleShot(true);
    QObject::connect(&end, &QTimer::timeout, &wait, &QEventLoop::quit);
    const double floorBefore = threadCpuMs();
    empty.start(sorvane::edit::TakeRecorder::kGatherMs);
    end.start(int(kFloorSeconds * 1000.0));
    wait.exec();
    const double floorMs = threadCpuMs() - floorBefore;

    std::printf(
        "summary ui_ms_per_s=%.3f take_s=%.2f wall_s=%.2f meter_moves_per_s=%.1f "
        "wakeup_floor_ms_per_s=%.3f\n",
        cpuMs / seconds, seconds, wallSeconds, meterAtEnd / seconds, floorMs / kFloorSeconds);
    std::fflush(stdout);
    window.undoStack().setClean();
    window.close();
    return 0;
}
