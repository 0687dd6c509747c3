// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The quiz editor's window while Record runs, on the real window (offscreen) and the
// private sound server's default input: the window thread's CPU time per second of
// take, gathering what the audio thread recorded and moving the level meter included.
// Prints a summary line starting with "summary "; bench.py holds it against 2 ms.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <time.h>

#include <cstdio>
#include <fstream>

#include "edit/EditorWindow.h"
#include "sound/AudioEngine.h"

namespace {

using sorvane::edit::EditorWindow;

constexpr int kBoundMs = 10000;
constexpr double kTakeSeconds = 10.0;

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
    record->click();
    if (!QTest::qWaitFor([&] { return window.takeSeconds() > 0.0; }, kBoundMs)) {
        std::fprintf(stderr, "the take delivered nothing\n");
        return 1;
    }
    const double cpuBefore = threadCpuMs();
    const double takeBefore = window.takeSeconds();
    QElapsedTimer wall;
    wall.start();
    if (!QTest::qWaitFor([&] { return window.takeSeconds() >= takeBefore + kTakeSeconds; },
                         int(kTakeSeconds * 1000) + kBoundMs)) {
        std::fprintf(stderr, "the take stopped growing\n");
        return 1;
    }
    const double cpuMs = threadCpuMs() - cpuBefore;
    const double seconds = window.takeSeconds() - takeBefore;
    std::printf("summary ui_ms_per_s=%.3f take_s=%.2f wall_s=%.2f\n", cpuMs / seconds, seconds,
                double(wall.elapsed()) / 1000.0);
    std::fflush(stdout);
    // Cancelled: the benchmark's take is not kept.
    QTest::keyClick(&window, Qt::Key_Escape);
    window.undoStack().setClean();
    window.close();
    return window.recording() ? 1 : 0;
}
