// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// edit_recovery_probe QUIZ STATE_FOLDER TEXT: opens QUIZ in the editor, types TEXT after
// the title, waits until the recovery file holds it, and kills itself with SIGKILL, as a
// crash would end the editor: no clean close, no destructor.

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <csignal>
#include <cstdio>

#include "edit/EditorWindow.h"
#include "edit/RecoveryStore.h"
#include "sound/AudioEngine.h"

using sorvane::edit::EditorWindow;

int main(int argc, char* argv[]) {
    if (argc != 4) return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString quiz = QString::fromLocal8Bit(argv[1]);
    const QString state = QString::fromLocal8Bit(argv[2]);
    const QString text = QString::fromUtf8(argv[3]);

    EditorWindow::Services services;
    services.ask = [](QWidget*, EditorWindow::Question, const QString&) {
        return EditorWindow::Reply::No;
    };
    services.tell = [](QWidget*, const QString& message) {
        std::fprintf(stderr, "told: %s\n", qPrintable(message));
    };
    services.recoveryFolder = state;
    services.recoveryDelayMs = 50;
    sorvane::AudioEngine audio;
    EditorWindow window(audio, services);
    if (!window.start(quiz)) return 3;
    window.show();
    auto* title = window.findChild<QLineEdit*>(QStringLiteral("Title"));
    if (!title) return 4;
    title->setFocus();
    title->end(false);
    QTest::keyClicks(title, text);

    const QString recovery = sorvane::edit::RecoveryStore(state).fileFor(quiz);
    const bool written = QTest::qWaitFor(
        [&] {
            QFile file(recovery);
            return file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8());
        },
        20000);
    if (!written) return 5;
    std::raise(SIGKILL);
    return 6;
}
