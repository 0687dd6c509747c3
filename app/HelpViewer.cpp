// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/HelpViewer.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <QShortcut>
#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "app/AppInfo.h"
#include "app/WindowPlacement.h"
#include "quiz/WindowsNames.h"

namespace sorvane {

namespace {
// The viewer's size when the page is narrow, and its height.
constexpr int kMinWidth = 480;
constexpr int kHeight = 520;
}  // namespace

QString findHelpFile(const QString& name, const QString& dataFolder) {
    if (name.isEmpty()) return {};
    std::vector<std::filesystem::path> folders = {QDir::currentPath().toStdString()};
    if (!dataFolder.isEmpty()) folders.emplace_back(dataFolder.toStdString());
    const std::filesystem::path found = findFile(name.toStdString(), folders);
    return found.empty() ? QString()
                         : QFileInfo(QString::fromStdString(found.string())).absoluteFilePath();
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
}

void HelpViewer::placeOverOwner() {
    // Wide enough for the contents page's longest line, so it never scrolls sideways,
    // but never wider or taller than the screen the owner is on.
    const QWidget* owner = parentWidget();
    const QRect screen = availableArea(owner, this);
    const int chrome = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    // Laid out at the narrowest width, the page is as wide as its widest line that
    // cannot wrap (the file example). Its width has a fraction: rounded down, the last
    // pixel would not fit and the page would scroll sideways by one.
    document()->setTextWidth(kMinWidth - chrome);
    const int needed = int(std::ceil(document()->size().width())) + chrome;
    // On a small screen the screen wins over the smallest width.
    const QSize size(std::min(std::max(needed, kMinWidth), screen.width() * 9 / 10),
                     std::min(std::max(kHeight, kMinWidth / 2), screen.height() * 9 / 10));
    setGeometry(centredOver(owner, size, screen));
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
    // Placed only when it appears; once shown, the user's moves are kept.
    if (!isVisible()) placeOverOwner();
    show();
    raise();
    activateWindow();
}

}  // namespace sorvane
