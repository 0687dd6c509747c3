// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window as the program builds it, for a screen reader test: OPEN picks the quiz
// file named on the command line instead of asking, and errors go to stderr instead of
// a message box a script would have to close.
//
// Usage: atspi_window QUIZ_FILE DATA_FOLDER

#include <QApplication>

#include <iostream>
#include <memory>
#include <optional>

#include "app/Accessibility.h"
#include "app/DesignFont.h"
#include "app/OpenDialog.h"
#include "app/TForm1.h"
#include "sound/AudioEngine.h"

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::cerr << "usage: atspi_window QUIZ_FILE DATA_FOLDER\n";
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorvane"));
    QApplication::setFont(sorvane::designFont(13));
    sorvane::keepNoToolkitSettings();
    sorvane::installAccessibleRoles();
    sorvane::AudioEngine audio;

    const QString quiz = QString::fromLocal8Bit(argv[1]);
    auto window = std::make_unique<sorvane::TForm1>(
        audio,
        [](const QString& message) { std::cerr << "error: " << message.toStdString() << '\n'; },
        [quiz]() -> std::optional<QString> { return quiz; }, QString::fromLocal8Bit(argv[2]));
    window->show();
    // A bare display has no window manager to activate a new window, as a desktop does:
    // without it the window would take keys but never be the active one.
    window->activateWindow();
    const int status = QApplication::exec();
    window.reset();
    return status;
}
