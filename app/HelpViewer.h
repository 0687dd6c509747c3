// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QTextBrowser>

namespace sorvane {

// Finds `name` in the current directory, then in `dataFolder` (empty: no fallback), by
// findFile's rules. Empty when neither holds it.
QString findHelpFile(const QString& name, const QString& dataFolder);

// A small window of our own, owned by the main window and never modal, that shows the
// help file from its beginning (its contents page).
class HelpViewer : public QTextBrowser {
    Q_OBJECT
public:
    HelpViewer(QWidget* owner, QString dataFolder);

    // Shows `helpFile` at its contents page, or says which file could not be found,
    // then brings the viewer to the front.
    void showContents(const QString& helpFile);
    // The file shown last; empty when it was not found.
    QString shownFile() const { return shownFile_; }

private:
    // Sizes the viewer to its page and centres it over the main window.
    void placeOverOwner();

    QString dataFolder_;
    QString shownFile_;
};

}  // namespace sorvane
