#include "app/OpenDialog.h"

#include <QFileInfo>
#include <QSettings>

namespace sorvane {

namespace {

QString textFilter() { return QString::fromUtf8("テキスト (*.txt)"); }
QString allFilter() { return QString::fromUtf8("すべて (*.*)"); }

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

OpenDialog::OpenDialog(QWidget* parent) : dialog_((keepNoToolkitSettings(), parent)) {
    dialog_.setObjectName(QStringLiteral("OpenDialog1"));
    dialog_.setAccessibleName(QString::fromUtf8("問題ファイルを開く / Open a quiz file"));
    // The desktop's own chooser would record the file in the desktop's recent list.
    dialog_.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog_.setAcceptMode(QFileDialog::AcceptOpen);
    dialog_.setFileMode(QFileDialog::AnyFile);
    dialog_.setNameFilters({textFilter(), allFilter()});
    dialog_.selectNameFilter(textFilter());
}

void OpenDialog::prepare() {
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
    if (dialog_.exec() != QDialog::Accepted) return std::nullopt;
    return takeChoice();
}

}  // namespace sorvane
