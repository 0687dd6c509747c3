// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/Program.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>
#include <iostream>
#include <memory>

#include "app/Accessibility.h"
#include "app/AppInfo.h"
#include "app/DesignFont.h"
#include "app/HelpViewer.h"
#include "app/MessageBox.h"
#include "app/OpenDialog.h"
#include "app/TForm1.h"
#include "sound/AudioEngine.h"

namespace sorvane {

int runSorvane(int argc, char** argv, const std::function<void(QWidget& window)>& whenShown) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppInfo::name());
    QApplication::setOrganizationName(AppInfo::organization());
    QApplication::setApplicationVersion(AppInfo::version());
    QApplication::setFont(designFont(13));
    keepNoToolkitSettings();
    installAccessibleRoles();
    // Every sound of the program goes through it; the window and its players are given
    // it. Made before the window and so destroyed after it: it stops the sounds and
    // closes the server connection last. It connects nowhere until the first sound.
    AudioEngine audio;

    std::unique_ptr<TForm1> form;
    try {
        form = std::make_unique<TForm1>(audio, TForm1::ErrorReporter{}, TForm1::FileChooser{},
                                        dataFolderFor(QCoreApplication::applicationDirPath()));
    } catch (const std::exception& error) {
        // Without its feedback sound the program cannot start; say why and fail.
        const QString message = errorMessage(error);
        std::cerr << AppInfo::name().toStdString() << ": " << message.toStdString() << '\n';
        showMessage(nullptr, QMessageBox::Critical, message);
        return 1;
    }
    form->show();
    if (whenShown) {
        whenShown(*form);
    }
    const int status = QApplication::exec();
    form.reset();
    return status;
}

}  // namespace sorvane
