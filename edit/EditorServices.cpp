// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the window asks of the desktop: message boxes, file dialogs, starting the player.

#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>

#include "edit/EditorWindow.h"

namespace sorvane::edit {
namespace {

// Fills the window's table of callbacks with Qt's dialogs and with the launch of a process. The
// kind of question picks the buttons, and the button pressed is folded into three replies, so the
// window deals with Yes, No and Cancel whether the box said Save, Discard or something else. The
// dialogs block until they are answered.
QMessageBox::StandardButtons buttonsFor(EditorWindow::Question question) {
    switch (question) {
        case EditorWindow::Question::SaveChanges:
            return QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
        case EditorWindow::Question::RemoveTakes:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case EditorWindow::Question::OverwriteChanged:
        case EditorWindow::Question::RestoreRecovery:
        case EditorWindow::Question::SaveBeforeTry:
        case EditorWindow::Question::UseUtf8:
            return QMessageBox::Yes | QMessageBox::No;
    }
    return QMessageBox::Yes | QMessageBox::No;
}

}  // namespace

EditorWindow::Services EditorWindow::Services::forDesktop() {
    Services services;
    services.ask = [](QWidget* parent, Question question, const QString& text) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Sorvane"), text,
                        buttonsFor(question), parent);
        switch (box.exec()) {
            case QMessageBox::Save:
            case QMessageBox::Yes:
                return Reply::Yes;
            case QMessageBox::Discard:
            case QMessageBox::No:
                return Reply::No;
            // Cancel, which Escape also gives where the box has that button; a caller that tests
            // only for Yes treats it like No.
            default:
                return Reply::Cancel;
        }
    };
    services.tell = [](QWidget* parent, const QString& text) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Sorvane"), text, QMessageBox::Ok,
                        parent);
        // Lets a path or an error text be copied out of the box.
        box.setTextInteractionFlags(Qt::TextSelectableByMouse);
        box.exec();
    };
    // Cancelling gives an empty string, which the window takes as nothing to import.
    services.chooseSound = [](QWidget* parent, const QString& folder) {
        return QFileDialog::getOpenFileName(
            parent, EditorWindow::tr("Import a sound"), folder,
            EditorWindow::tr("Sounds (*.wav *.ogg *.oga *.mp3 *.flac *.opus *.m4a *.aac *.wma);;"
                             "All files (*)"));
    };
    services.chooseSavePath = [](QWidget* parent, const QString& folder) {
        return QFileDialog::getSaveFileName(parent, EditorWindow::tr("Save the quiz"), folder,
                                            EditorWindow::tr("Quiz files (*.txt);;All files (*)"));
    };
    services.start = [](const QString& program, const QStringList& arguments) {
        // Detached, so the player outlives the editor; true says that the process started, not
        // that it could play the quiz.
        return QProcess::startDetached(program, arguments);
    };
    return services;
}

}  // namespace sorvane::edit
