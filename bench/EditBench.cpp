// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The quiz editor on a 2,000-question quiz: opening it with its findings, and one
// keystroke in a field with the findings refreshed, each on the real window (offscreen).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>

#include "edit/EditorWindow.h"
#include "sound/AudioEngine.h"

namespace {

using sorvane::edit::EditorWindow;

constexpr int kQuestions = 2000;
sorvane::AudioEngine* engine = nullptr;

// Half the questions name the one sound that is there (decoded once, then cached), the
// other half sounds that are missing; every tenth answer is empty: findings enough.
QString writeQuiz(const QTemporaryDir& folder) {
    std::string text = "Unit 9\r\nListen and choose./Press LISTEN again.\r\n14\r\n";
    for (int i = 0; i < kQuestions; ++i) {
        text += i % 2 == 0 ? "q.wav\r\n" : "missing" + std::to_string(i) + ".wav\r\n";
        text += "Question " + std::to_string(i) + " asks this./A hint for it.\r\n";
        text += i % 10 == 0 ? std::string("\r\n") : "right " + std::to_string(i) + "/wrong\r\n";
    }
    const QString path = folder.filePath(QStringLiteral("big.txt"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text.data(), static_cast<qint64>(text.size()));
    QFile::copy(QStringLiteral(SORVANE_SHIPPED_SOUNDS "/seikai.wav"), folder.filePath("q.wav"));
    return path;
}

EditorWindow::Services quietServices(const QTemporaryDir& state) {
    EditorWindow::Services services;
    services.ask = [](QWidget*, EditorWindow::Question, const QString&) {
        return EditorWindow::Reply::No;
    };
    services.tell = [](QWidget*, const QString&) {};
    services.chooseSound = [](QWidget*, const QString&) { return QString(); };
    services.chooseSavePath = [](QWidget*, const QString&) { return QString(); };
    services.start = [](const QString&, const QStringList&) { return true; };
    services.recoveryFolder = state.path();
    return services;
}

void OpenWithFindings(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = writeQuiz(folder);
    for (auto _ : state) {
        EditorWindow window(*engine, quietServices(folder));
        window.start(path);
        benchmark::DoNotOptimize(window.statusText());
        state.PauseTiming();
        window.show();
        QApplication::processEvents();
        window.undoStack().setClean();
        window.close();
        state.ResumeTiming();
    }
    state.counters["questions"] = kQuestions;
}
BENCHMARK(OpenWithFindings)->Unit(benchmark::kMillisecond)->UseRealTime();

void KeystrokeInHint(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = writeQuiz(folder);
    EditorWindow window(*engine, quietServices(folder));
    window.start(path);
    window.show();
    window.selectQuestion(kQuestions / 2);
    auto* hint = window.findChild<QLineEdit*>(QStringLiteral("Hint"));
    hint->setFocus();
    hint->end(false);
    QApplication::processEvents();
    bool add = true;
    for (auto _ : state) {
        // A letter, then Backspace: the field keeps its length, every step an edit.
        QTest::keyClick(hint, add ? Qt::Key_X : Qt::Key_Backspace);
        // The window's repaint is part of the frame.
        QApplication::processEvents();
        add = !add;
    }
    window.undoStack().setClean();
    state.counters["questions"] = kQuestions;
}
BENCHMARK(KeystrokeInHint)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    sorvane::AudioEngine audio;
    engine = &audio;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
