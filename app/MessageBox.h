// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMessageBox>
#include <QString>

#include <exception>

class QWidget;

namespace sorvane {

// The program's message boxes, titled with the program's name. The text can be
// selected and copied (a path or a web address is often what the user needs next),
// and the box is wide enough for one path and one reason, so Japanese text is not
// broken a character at a time.
void prepareMessageBox(QMessageBox& box, const QString& text);

// Shows `text` in a modal box over `parent` (may be null) and waits for it to close.
void showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text);

// What the learner reads of an error that ended a handler or the start: a sound that
// cannot be opened in the window's Japanese, anything else as its what() says.
QString errorMessage(const std::exception& error);

}  // namespace sorvane
