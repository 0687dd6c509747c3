// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFileDialog>
#include <QString>

#include <optional>

namespace sorvane {

// OpenDialog1: picks a quiz file. Text files are offered first; from the second run on
// the path and the filter chosen last time are proposed again. A typed name need not
// exist (loading it then fails with a message).
class OpenDialog {
public:
    explicit OpenDialog(QWidget* parent);

    // Shows the dialog modally; the chosen absolute path, or nothing when cancelled.
    // Either way the parent's window is made active again when the dialog has closed.
    std::optional<QString> run();

    // The steps of run() around the modal part, so they can be checked without it.
    void prepare();
    std::optional<QString> takeChoice();

    QFileDialog& dialog() { return dialog_; }

private:
    void placeOverParent();
    void closeCompletions();

    QFileDialog dialog_;
    QString lastPath_;
    QString lastFilter_;
};

// Keeps the toolkit from writing its own settings (the file dialog's history and
// places) anywhere: the program keeps no settings between runs. Process-wide: called
// once at start-up, before any dialog exists.
void keepNoToolkitSettings();

}  // namespace sorvane
