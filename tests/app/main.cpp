// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window tests run in-process on the offscreen platform, with the config folder
// pointed at a throwaway place (HOME stays: rebuilding the media and font caches of a
// fresh one takes seconds), and fail (instead of hanging) when any modal dialog shows up.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include "AppTestSupport.h"
#include "app/Accessibility.h"
#include "app/DesignFont.h"
#include "app/OpenDialog.h"
#include "sound/AudioEngine.h"

int main(int argc, char* argv[]) {
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir home;
    if (!home.isValid()) return 2;
    QDir(home.path()).mkpath(QStringLiteral(".config"));
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    sorvane::test::setTestHome(home.path());

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorvane"));
    QApplication::setFont(sorvane::designFont(13));
    sorvane::keepNoToolkitSettings();
    sorvane::installAccessibleRoles();
    sorvane::AudioEngine audio;
    sorvane::test::setAudioEngine(audio);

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
