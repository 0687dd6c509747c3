// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace sorvane::edit {

// Unsaved changes kept on disk while the editor runs, so a crash loses at most the last
// few seconds: one file per quiz, holding the bytes the quiz would be saved as.
class RecoveryStore {
public:
    // $XDG_STATE_HOME/sorvane, or ~/.local/state/sorvane when the variable is unset or
    // not absolute (Qt 6.4 has no standard location for state).
    static QString defaultFolder();

    explicit RecoveryStore(QString folder = defaultFolder());

    // `quizPath` empty: a new quiz that has no path yet.
    QString fileFor(const QString& quizPath) const;
    bool write(const QString& quizPath, const QByteArray& bytes) const;
    std::optional<QByteArray> read(const QString& quizPath) const;
    void remove(const QString& quizPath) const;

private:
    QString folder_;
};

}  // namespace sorvane::edit
