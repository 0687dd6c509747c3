// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up (the question player must open "seikai.wav") and the data folder.

#include <QDir>
#include <QTemporaryDir>

#include "AppTestSupport.h"
#include "app/AppInfo.h"
#include "quiz/PlatformError.h"
#include "sound/MediaPlayer.h"

namespace sorvane::test {
namespace {

// Checks where dataFolderFor() looks for the data folder, and that creating the window depends on
// "seikai.wav". The folder test builds a fresh tree for each row and compares the answer as text.
// The window tests move the process's current directory to a temporary folder and then call
// makeWindow() with an empty QString, expecting a PlatformError in one case and a window in the
// other.
TEST(DataFolderTest, BesideTheBinaryThenTheInstalledShareFolder) {
    struct Row {
        const char* name;
        bool buildData;
        bool installedData;
        const char* expected;  // relative to the temporary root, "" = none
    };
    const Row rows[] = {
        {"build tree", true, false, "bin/data"},
        {"installed", false, true, "share/sorvane"},
        {"both: build tree wins", true, true, "bin/data"},
        {"neither", false, false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        QDir dir(root.path());
        ASSERT_TRUE(dir.mkpath(QStringLiteral("bin")));
        // "bin" exists in every row, since it is the folder passed in; only the two candidates
        // vary.
        if (row.buildData) {
            ASSERT_TRUE(dir.mkpath(QStringLiteral("bin/data")));
        }
        if (row.installedData) {
            ASSERT_TRUE(dir.mkpath(QStringLiteral("share/sorvane")));
        }
        const QString found = dataFolderFor(dir.filePath(QStringLiteral("bin")));
        // An empty `expected` stands for a null QString; "bin/data" becomes the cleaned path under
        // the temporary root.
        const QString expected =
            *row.expected ? QDir::cleanPath(dir.filePath(QString::fromLatin1(row.expected)))
                          : QString();
        EXPECT_EQ(found, expected);
    }
}

class StartupTest : public WindowTest {};

TEST_F(StartupTest, WithoutSeikaiWavTheWindowCannotBeCreated) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    ASSERT_TRUE(QDir::setCurrent(empty.path()));
    try {
        auto window = makeWindow(QString());
        // Reached only when nothing was thrown; FAIL() also leaves the test.
        FAIL() << "the window was created without seikai.wav";
    } catch (const PlatformError& error) {
        EXPECT_STRNE(error.what(), "");
    }
    // The failure travels as the exception alone, with nothing put in the error box.
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(StartupTest, SeikaiWavInTheCurrentDirectoryIsEnough) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QFile::copy(testData(QStringLiteral("seikai.wav")),
                            folder.filePath(QStringLiteral("seikai.wav"))));
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    auto window = makeWindow(QString());
    // Only the ending is compared, so the player may hold a bare name or a full path.
    EXPECT_TRUE(window->MediaPlayer1->property("fileName")
                    .toString()
                    .endsWith(QStringLiteral("seikai.wav")));
}

}  // namespace
}  // namespace sorvane::test
