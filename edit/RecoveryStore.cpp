// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "edit/RecoveryStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace sorvane::edit {
namespace {

// The first line names the quiz, so a person who finds the file knows what it is.
const QByteArray kMagic = QByteArrayLiteral("sorvane-edit recovery\n");

}  // namespace

QString RecoveryStore::defaultFolder() {
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // An unset variable reads as an empty string, which is not an absolute path, so this one test
    // covers both cases.
    const QString base =
        QDir::isAbsolutePath(state) ? state : QDir::home().filePath(QStringLiteral(".local/state"));
    return QDir(base).filePath(QStringLiteral("sorvane"));
}

RecoveryStore::RecoveryStore(QString folder) : folder_(std::move(folder)) {}

QString RecoveryStore::fileFor(const QString& quizPath) const {
    if (quizPath.isEmpty()) return QDir(folder_).filePath(QStringLiteral("untitled.recovery"));
    // The path is made absolute first, so a relative and an absolute path to one quiz share a
    // file. Symbolic links are not resolved. 24 hex digits keep 96 bits of the hash.
    const QByteArray key = QCryptographicHash::hash(QFileInfo(quizPath).absoluteFilePath().toUtf8(),
                                                    QCryptographicHash::Sha256);
    return QDir(folder_).filePath(QString::fromLatin1(key.toHex().left(24)) +
                                  QStringLiteral(".recovery"));
}

bool RecoveryStore::write(const QString& quizPath, const QByteArray& bytes) const {
    if (!QDir().mkpath(folder_)) return false;
    QSaveFile file(fileFor(quizPath));
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(kMagic);
    file.write(QFileInfo(quizPath).absoluteFilePath().toUtf8() + '\n');
    file.write(bytes);
    // The writes above go unchecked because QSaveFile remembers a failed one and commit then
    // returns false, leaving the earlier recovery file in place.
    return file.commit();
}

std::optional<QByteArray> RecoveryStore::read(const QString& quizPath) const {
    QFile file(fileFor(quizPath));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray all = file.readAll();
    if (!all.startsWith(kMagic)) return std::nullopt;
    // The search starts after the first line, so it finds the end of the path line; what follows
    // is the quiz. An empty remainder is returned as empty bytes, unlike the nullopt for an
    // unusable file.
    const qsizetype pathEnd = all.indexOf('\n', kMagic.size());
    if (pathEnd < 0) return std::nullopt;
    return all.mid(pathEnd + 1);
}

void RecoveryStore::remove(const QString& quizPath) const { QFile::remove(fileFor(quizPath)); }

}  // namespace sorvane::edit
