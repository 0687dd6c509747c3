// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "edit/EditorProgram.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <iostream>
#include <string>
#include <vector>

#include "app/Accessibility.h"
#include "edit/CommandLine.h"
#include "edit/EditorWindow.h"
#include "sound/AudioEngine.h"

namespace sorvane::edit {
// Carries the editor from command line to exit status. Help, version and a misuse are answered on
// the console before any application object exists; only a request to edit goes on to build the
// application, the translators, the audio engine and the window. Being locals, these are destroyed
// in reverse, so the translators are removed while the application still stands.
EditorTranslations::EditorTranslations(const QLocale& locale) {
    const auto install = [this, &locale](const QString& name, const QString& folder) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(locale, name, QStringLiteral("_"), folder) &&
            QCoreApplication::installTranslator(translator.get())) {
            // Kept once installed, so the destructor removes exactly these; the application does
            // not own a translator.
            installed_.push_back(std::move(translator));
        }
    };
    install(QStringLiteral("sorvane-edit"), QStringLiteral(":/i18n"));
    install(QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

EditorTranslations::~EditorTranslations() {
    for (const auto& translator : installed_) QCoreApplication::removeTranslator(translator.get());
}

int runEditor(int argc, char** argv, const std::function<void(QWidget& window)>& whenShown) {
    // Skips the program's name: with argc 2, the list holds one argument.
    const CommandLine line = readCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.action) {
        case CommandLine::Action::Help:
            std::cout << editorUsage();
            return 0;
        case CommandLine::Action::Version:
            std::cout << editorVersion();
            return 0;
        case CommandLine::Action::Usage:
            std::cerr << "sorvane-edit: " << line.error << '\n' << editorUsage();
            return 2;
        case CommandLine::Action::Edit:
            break;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("sorvane-edit"));
    QApplication::setOrganizationName(QStringLiteral(SORVANE_COMPANY));
    QApplication::setApplicationVersion(QStringLiteral(SORVANE_SHOWN_VERSION));
    const EditorTranslations translations{QLocale()};
    // What Record says reaches a screen reader as the player's announcements do.
    installAccessibleRoles();
    // Every sound of the editor goes through it. Made before the window and so destroyed
    // after it; it connects nowhere until the first Play.
    AudioEngine audio;

    EditorWindow window(audio, EditorWindow::Services::forDesktop());
    // Loaded before showing, so the window first appears with its quiz. The result is not needed
    // here, as a failed open leaves a new quiz to edit.
    window.start(QString::fromLocal8Bit(line.quizPath.c_str()));
    window.show();
    if (whenShown) whenShown(window);
    return QApplication::exec();
}

}  // namespace sorvane::edit
