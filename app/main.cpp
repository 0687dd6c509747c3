// Sorvane: listening-comprehension quizzes. Takes no arguments.

#include <QApplication>
#include <QMessageBox>

#include <exception>
#include <iostream>
#include <memory>

#include "app/AppInfo.h"
#include "app/DesignFont.h"
#include "app/HelpViewer.h"
#include "app/TForm1.h"
#include "sound/MediaBackend.h"

int main(int argc, char* argv[]) {
    sorvane::selectMediaBackend();
    QApplication app(argc, argv);
    QApplication::setApplicationName(sorvane::AppInfo::name());
    QApplication::setOrganizationName(sorvane::AppInfo::organization());
    QApplication::setApplicationVersion(sorvane::AppInfo::version());
    QApplication::setFont(sorvane::designFont(13));
    sorvane::setApplicationHelpFile(QStringLiteral("Sorvane1.html"));

    std::unique_ptr<sorvane::TForm1> form;
    try {
        form = std::make_unique<sorvane::TForm1>(
            sorvane::TForm1::ErrorReporter{}, sorvane::TForm1::FileChooser{},
            sorvane::dataFolderFor(QCoreApplication::applicationDirPath()));
    } catch (const std::exception& error) {
        // Without its feedback sound the program cannot start; say why and fail.
        const QString message = QString::fromUtf8(error.what());
        std::cerr << sorvane::AppInfo::name().toStdString() << ": " << error.what() << '\n';
        QMessageBox::critical(nullptr, sorvane::AppInfo::name(), message);
        return 1;
    }
    form->show();
    return QApplication::exec();
}
