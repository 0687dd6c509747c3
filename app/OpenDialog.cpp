// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/OpenDialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileInfo>
#include <QHeaderView>
#include <QSettings>
#include <QTreeView>

#include <algorithm>

#include "app/WindowPlacement.h"

namespace sorvane {

namespace {

QString textFilter() { return QString::fromUtf8("テキスト (*.txt)"); }
QString allFilter() { return QString::fromUtf8("すべて (*.*)"); }

// Room for the name, size, type and date columns of an ordinary quiz folder.
constexpr QSize kSize(820, 520);

}  // namespace

void keepNoToolkitSettings() {
    // The file dialog saves its history through QSettings' user scope when it is
    // destroyed. Point that scope at a place where nothing can be created, so every
    // write fails quietly and no file appears anywhere.
    static const bool done = [] {
        const QString nowhere = QStringLiteral("/dev/null/sorvane-keeps-no-settings");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nowhere);
        return true;
    }();
    (void)done;
}

OpenDialog::OpenDialog(QWidget* parent) : dialog_(parent) {
    dialog_.setObjectName(QStringLiteral("OpenDialog1"));
    dialog_.setAccessibleName(QString::fromUtf8("問題ファイルを開く / Open a quiz file"));
    // The desktop's own chooser would record the file in the desktop's recent list.
    dialog_.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog_.setAcceptMode(QFileDialog::AcceptOpen);
    dialog_.setFileMode(QFileDialog::AnyFile);
    dialog_.setNameFilters({textFilter(), allFilter()});
    dialog_.selectNameFilter(textFilter());
    // Name, size, type and date, each as wide as what it shows. A column that took
    // what is left would be squeezed, and its text cut in the middle, whenever the
    // dialog is narrower than the columns (a small screen, a large scale factor); this
    // way the list scrolls sideways instead and every name and date stays whole.
    dialog_.setViewMode(QFileDialog::Detail);
    if (auto* details = dialog_.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
    }
    // A name typed with its completion list open would otherwise leave the list
    // floating over the main window after the dialog is gone.
    QObject::connect(&dialog_, &QDialog::finished, &dialog_, [this] { closeCompletions(); });
}

void OpenDialog::closeCompletions() {
    for (QCompleter* completer : dialog_.findChildren<QCompleter*>()) {
        if (completer->popup()) completer->popup()->hide();
    }
}

void OpenDialog::placeOverParent() {
    // Placed afresh on every run from the main window's client area, which the window
    // manager's frame does not shift, so the dialog opens in the same place each time.
    const QWidget* parent = dialog_.parentWidget();
    const QRect available = availableArea(parent, &dialog_);
    const QSize size(std::min(kSize.width(), available.width() * 9 / 10),
                     std::min(kSize.height(), available.height() * 9 / 10));
    dialog_.setGeometry(centredOver(parent, size, available));
}

void OpenDialog::prepare() {
    placeOverParent();
    if (!lastFilter_.isEmpty()) dialog_.selectNameFilter(lastFilter_);
    if (!lastPath_.isEmpty()) {
        const QFileInfo last(lastPath_);
        dialog_.setDirectory(last.absolutePath());
        dialog_.selectFile(last.fileName());
    }
}

std::optional<QString> OpenDialog::takeChoice() {
    const QStringList files = dialog_.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty()) return std::nullopt;
    lastPath_ = QFileInfo(files.first()).absoluteFilePath();
    lastFilter_ = dialog_.selectedNameFilter();
    return lastPath_;
}

std::optional<QString> OpenDialog::run() {
    prepare();
    const int result = dialog_.exec();
    // The keyboard goes back to the main window: a window manager need not give it back
    // at once, and without one nothing does, so keys pressed straight after the choice
    // would be lost.
    if (QWidget* parent = dialog_.parentWidget()) parent->window()->activateWindow();
    if (result != QDialog::Accepted) return std::nullopt;
    return takeChoice();
}

}  // namespace sorvane
