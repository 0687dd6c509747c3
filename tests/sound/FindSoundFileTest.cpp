// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "SoundTestSupport.h"
#include "sound/FeedbackPlayer.h"

namespace sorvane {
namespace {

using test::CurrentDirectory;

// Checks which path findSoundFile picks for a name when a matching file may lie in the current
// directory, in the data folder, in both or in neither. A table of cases lays out fresh temporary
// folders for each row, makes one of them the current directory and compares the result with the
// expected place. A separate test covers a name that differs only in letter case.
enum class Where { Nowhere, Current, Data };

// The flags say what is laid out on disk. A row can't set both inCurrent and folderInCurrent,
// since mkdir fails once a file has that name.
struct LookupCase {
    const char* label;
    bool inCurrent;
    bool inData;
    bool folderInCurrent;  // a folder of that name in the current directory
    // When false, the lookup gets a null string, even if inData has put a file in the data folder.
    bool withDataFolder;
    const char* name;
    Where expected;
};

// Four bytes are enough because only the path is checked and nothing is decoded. A failed
// assertion here returns from this helper alone; the calling test runs on.
void touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("RIFF");
}

TEST(FindSoundFile, PrefersTheCurrentDirectoryThenTheDataFolder) {
    const LookupCase cases[] = {
        {"in both", true, true, false, true, "seikai.wav", Where::Current},
        {"only in the current directory", true, false, false, true, "seikai.wav", Where::Current},
        {"only in the data folder", false, true, false, true, "seikai.wav", Where::Data},
        {"in neither", false, false, false, true, "seikai.wav", Where::Nowhere},
        {"data folder not given", false, true, false, false, "seikai.wav", Where::Nowhere},
        {"a folder of that name is no file", false, true, true, true, "seikai.wav", Where::Data},
        {"empty name", true, true, false, true, "", Where::Nowhere},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir current;
        QTemporaryDir data;
        ASSERT_TRUE(current.isValid() && data.isValid());
        const QString name = QString::fromLatin1(c.name);
        // With an empty name, filePath gives the folder itself, which can't be opened for writing,
        // so that row lays out nothing despite its flags.
        if (!name.isEmpty()) {
            if (c.inCurrent) {
                touch(QDir(current.path()).filePath(name));
            }
            if (c.inData) {
                touch(QDir(data.path()).filePath(name));
            }
            if (c.folderInCurrent) {
                ASSERT_TRUE(QDir(current.path()).mkdir(name));
            }
        }
        // Declared after the temporary folders, so it is destroyed before they are removed.
        CurrentDirectory cwd(current.path());
        const QString found = findSoundFile(name, c.withDataFolder ? data.path() : QString());
        switch (c.expected) {
            case Where::Nowhere:
                EXPECT_TRUE(found.isEmpty()) << found.toStdString();
                break;
            case Where::Current:
                // Canonical paths compare equal even when the temporary folder is reached through
                // a symbolic link.
                EXPECT_EQ(QFileInfo(found).canonicalFilePath(),
                          QFileInfo(QDir(current.path()).filePath(name)).canonicalFilePath());
                break;
            case Where::Data:
                EXPECT_EQ(QFileInfo(found).canonicalFilePath(),
                          QFileInfo(QDir(data.path()).filePath(name)).canonicalFilePath());
                break;
        }
        // What it returns must still be right after the current directory moves on.
        if (!found.isEmpty()) {
            EXPECT_TRUE(QFileInfo(found).isAbsolute()) << found.toStdString();
        }
    }
}

}  // namespace
}  // namespace sorvane

namespace sorvane {
namespace {

// The differently cased file in the current directory must beat the exact match in the data
// folder.
TEST(FindSoundFile, TheQuizFoldersOwnSoundInAnyCaseWinsOverTheShippedOne) {
    QTemporaryDir current;
    QTemporaryDir data;
    ASSERT_TRUE(current.isValid() && data.isValid());
    touch(QDir(current.path()).filePath(QStringLiteral("SEIKAI.WAV")));
    touch(QDir(data.path()).filePath(QStringLiteral("seikai.wav")));
    touch(QDir(data.path()).filePath(QStringLiteral("gotou.wav")));
    test::CurrentDirectory cwd(current.path());
    EXPECT_EQ(QFileInfo(findSoundFile(QStringLiteral("seikai.wav"), data.path())).canonicalFilePath(),
              QFileInfo(QDir(current.path()).filePath(QStringLiteral("SEIKAI.WAV")))
                  .canonicalFilePath());
    // Nothing like it beside the quiz: the shipped one.
    EXPECT_EQ(QFileInfo(findSoundFile(QStringLiteral("gotou.wav"), data.path())).canonicalFilePath(),
              QFileInfo(QDir(data.path()).filePath(QStringLiteral("gotou.wav"))).canonicalFilePath());
}

}  // namespace
}  // namespace sorvane
