// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "edit/SoundPreview.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "quiz/WindowsNames.h"
#include "sound/AudioDecoder.h"
#include "sound/MediaPlayer.h"
#include "sound/OpenAudioDecoder.h"

namespace sorvane::edit {

// Finds, plays and imports a question's sound. One player is made when first needed and reused:
// play gives it a file, opens it and starts it, and stop closes it but keeps it for the next play.
// Importing is a free function that needs no engine.
SoundPreview::SoundPreview(AudioEngine& engine) : engine_(engine) {}

// Defined here, where MediaPlayer is a complete type for the unique_ptr to delete.
SoundPreview::~SoundPreview() = default;

QString SoundPreview::find(const QString& name, const QString& quizFolder) {
    if (name.isEmpty()) return {};
    const std::filesystem::path found = findFile(name.toStdString(), {quizFolder.toStdString()});
    return found.empty() ? QString() : QString::fromStdString(found.string());
}

void SoundPreview::play(const QString& path) {
    // Made at the first Play, so an editor that plays nothing never touches the engine.
    if (!player_) player_ = std::make_unique<MediaPlayer>(engine_);
    player_->setFileName(QFileInfo(path).absoluteFilePath().toStdString());
    player_->Open();
    player_->Play();
}

void SoundPreview::stop() {
    if (player_) player_->Close();
}

// `error` must point to a string, since it is written without a test, and only when the import
// fails.
QString importSound(const QString& source, const QString& quizFolder, QString* error) {
    const QFileInfo from(source);
    const QDir folder(quizFolder);
    if (from.absoluteDir() == QDir(folder.absolutePath())) return from.fileName();
    // Only what the player can play is worth copying.
    try {
        // The decoder is discarded at once; only whether opening it throws matters.
        openAudioDecoder(from.absoluteFilePath().toStdString());
    } catch (const std::exception& decodeError) {
        *error = QCoreApplication::translate("Editor", "Sorvane cannot play %1: %2")
                     .arg(source, QString::fromUtf8(decodeError.what()));
        return {};
    }
    // Only the last extension is split off: "a.b.wav" gives "a.b" and ".wav", so the second try is
    // "a.b-2.wav".
    const QString base = from.completeBaseName();
    const QString suffix = from.suffix().isEmpty() ? QString() : QLatin1Char('.') + from.suffix();
    for (int n = 1; n < 10000; ++n) {
        const QString name =
            n == 1 ? from.fileName() : QStringLiteral("%1-%2%3").arg(base).arg(n).arg(suffix);
        const QString target = folder.filePath(name);
        // QFile::copy never overwrites: a name taken meanwhile fails and the next is tried.
        if (QFileInfo::exists(target)) continue;
        if (QFile::copy(from.absoluteFilePath(), target)) return name;
        // If the target exists now, another program took the name and the loop goes on. If not,
        // the copy itself failed, and other names would not help.
        if (!QFileInfo::exists(target)) {
            *error = QCoreApplication::translate("Editor", "Cannot copy %1 to %2.")
                         .arg(source, quizFolder);
            return {};
        }
    }
    *error =
        QCoreApplication::translate("Editor", "No free name for %1 in %2.").arg(source, quizFolder);
    return {};
}

}  // namespace sorvane::edit
