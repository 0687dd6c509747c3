// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QApplication>

#include "SoundTestSupport.h"
#include "sound/AudioEngine.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    }
    // A QApplication, not a QCoreApplication: one test sends input to a widget.
    QApplication app(argc, argv);
    sorvane::AudioEngine audio;
    sorvane::test::madeEngine() = &audio;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
