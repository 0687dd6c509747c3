#include "app/HelpViewer.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QShortcut>
#include <QUrl>
#include <QVariant>

#include "app/AppInfo.h"

namespace sorvane {

namespace {
constexpr char kHelpFileProperty[] = "sorvaneHelpFile";

QString findIn(const QString& folder, const QString& name) {
    const QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Readable | QDir::Hidden);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.absoluteFilePath(entry);
    }
    return {};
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
    setAccessibleName(QString::fromUtf8("ヘルプ / Help"));
    // Read with the keyboard: the arrows and Page keys scroll, Tab walks the links, Enter
    // follows one, Esc closes the viewer.
    setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
    auto* closeKey = new QShortcut(QKeySequence::Cancel, this);
    closeKey->setContext(Qt::WindowShortcut);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);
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
