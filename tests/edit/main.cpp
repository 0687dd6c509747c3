// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The editor's tests run in-process on the offscreen platform, with its state folder (the
// recovery files) in a throwaway place, and fail instead of hanging when any modal dialog
// shows up: the window asks its questions through the services the tests answer.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include "EditorTestSupport.h"
#include "sound/AudioEngine.h"

namespace {
sorvane::AudioEngine* engine = nullptr;
}

sorvane::AudioEngine& sorvane::edit::test::audioEngine() { return *engine; }

int main(int argc, char* argv[]) {
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir state;
    if (!state.isValid()) return 2;
    qputenv("XDG_STATE_HOME", state.path().toUtf8());

    QApplication app(argc, argv);
    sorvane::AudioEngine audio;
    engine = &audio;

    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "A modal dialog appeared: " << modal->metaObject()->className()
                          << " \"" << modal->windowTitle().toStdString() << "\"";
            modal->close();
        }
    });
    watchdog.start(50);
    return RUN_ALL_TESTS();
}
