#include "app/HelpViewer.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QVariant>

#include "app/AppInfo.h"
#include "sound/WindowsFileLookup.h"

namespace sorvane {

namespace {
constexpr char kHelpFileProperty[] = "sorvaneHelpFile";

QString findIn(const QString& folder, const QString& name) {
    return findFileWindowsStyle(name, folder);
}
}  // namespace

QString applicationHelpFile() { return qApp->property(kHelpFileProperty).toString(); }

void setApplicationHelpFile(const QString& name) { qApp->setProperty(kHelpFileProperty, name); }

QString findHelpFile(const QString& name, const QString& dataFolder) {
    if (name.isEmpty()) return {};
    // A name with a folder in it is taken as it is.
    if (name.contains(QLatin1Char('/'))) return QFileInfo::exists(name) ? name : QString();
    QString found = findIn(QDir::currentPath(), name);
    if (found.isEmpty() && !dataFolder.isEmpty()) found = findIn(dataFolder, name);
    return found;
}

HelpViewer::HelpViewer(QWidget* owner, QString dataFolder)
    : QTextBrowser(owner), dataFolder_(std::move(dataFolder)) {
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::NonModal);
    setWindowTitle(AppInfo::name() + QStringLiteral(" - HELP"));
    setOpenExternalLinks(true);
    resize(560, 440);
}

void HelpViewer::showContents(const QString& helpFile) {
    shownFile_ = findHelpFile(helpFile, dataFolder_);
    if (shownFile_.isEmpty()) {
        setSource(QUrl());
        clearHistory();
        setPlainText(QString::fromUtf8("ヘルプファイル \"%1\" が見つかりません。\n"
                                       "Cannot find the help file \"%1\".")
                         .arg(helpFile));
    } else {
        const QUrl url = QUrl::fromLocalFile(shownFile_);
        // Setting the same source again would keep the scroll position: go to the top.
        if (source() == url)
            reload();
        else
            setSource(url);
        clearHistory();
        moveCursor(QTextCursor::Start);
        ensureCursorVisible();
    }
    show();
    raise();
    activateWindow();
}

}  // namespace sorvane
