// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Draws the window with a quiz's introduction into a PNG, for the documentation:
//   app_screenshot <quiz file> <data folder> <output.png> [speed]
// Run it on a real display (e.g. under xvfb-run); QT_SCALE_FACTOR=2 gives the 2x one.
// With a listening speed, the first question is shown at that speed, to see LISTEN
// show it.

#include <QApplication>
#include <QFileInfo>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <iostream>

#include "app/DesignFont.h"
#include "app/TForm1.h"
#include "sound/AudioEngine.h"

int main(int argc, char* argv[]) {
    if (argc != 4 && argc != 5) {
        std::cerr << "usage: app_screenshot <quiz file> <data folder> <output.png> [speed]\n";
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorvane"));
    QApplication::setFont(sorvane::designFont(13));
    const QString quiz = QString::fromLocal8Bit(argv[1]);
    const QString output = QFileInfo(QString::fromLocal8Bit(argv[3])).absoluteFilePath();
    int status = 0;
    sorvane::AudioEngine audio;
    sorvane::TForm1 window(
        audio,
        [&status](const QString& message) {
            std::cerr << message.toStdString() << '\n';
            status = 1;
        },
        [&quiz] { return std::optional<QString>(quiz); }, QString::fromLocal8Bit(argv[2]));
    window.show();
    window.BtHiraku->click();
    if (argc == 5) {
        window.setListeningSpeed(QString::fromLocal8Bit(argv[4]).toDouble());
        window.BtNext->click();
    }
    QTimer::singleShot(500, [&] {
        if (!window.grab().save(output)) status = 1;
        app.quit();
    });
    QApplication::exec();
    return status;
}
