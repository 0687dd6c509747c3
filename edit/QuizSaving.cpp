// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "edit/QuizSaving.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>

namespace sorvane::edit {

// Saves a quiz through QSaveFile and takes content stamps of files. The real write step succeeds
// only if all bytes were accepted and flushed, and only then does the commit step replace the old
// file. The steps are passed in, so either one can be made to fail.
SaveSteps SaveSteps::real() {
    return {[](QSaveFile& file, const QByteArray& bytes) {
                return file.write(bytes) == bytes.size() && file.flush();
            },
            [](QSaveFile& file) { return file.commit(); }};
}

SaveOutcome saveAtomically(const QString& path, const QByteArray& bytes, const SaveSteps& steps) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return {false, QCoreApplication::translate("Editor", "Cannot write %1: %2")
                           .arg(path, file.errorString())};
    }
    if (!steps.write(file, bytes)) {
        // Fetched before the cancel, so the message gives the reason of the failed write.
        const QString reason = file.errorString();
        file.cancelWriting();
        return {false,
                QCoreApplication::translate("Editor", "Cannot write %1: %2").arg(path, reason)};
    }
    if (!steps.commit(file)) {
        // QSaveFile removes its temporary file when the commit fails or it goes away
        // uncommitted; the old file was never touched.
        const QString reason = file.errorString();
        file.cancelWriting();
        return {false,
                QCoreApplication::translate("Editor", "Cannot save %1: %2").arg(path, reason)};
    }
    return {true, {}};
}

// Only the content counts: a file rewritten with the same bytes keeps an equal stamp.
DiskStamp stampOfBytes(const QByteArray& bytes) {
    return {true, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)};
}

DiskStamp stampOf(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gets the same stamp as a missing one; an empty file still
    // counts as existing.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return stampOfBytes(file.readAll());
}

}  // namespace sorvane::edit
