// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Saving: atomic, a failure loses nothing, and a file another program changed is not
// overwritten without asking. The tests run as root, where a read-only folder stops
// nothing, so the failures are injected into the save's two steps.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include "EditorTestSupport.h"

namespace sorvane::edit::test {
namespace {

const QByteArray kOriginal = "Unit 3\r\nintro\r\n\r\nq1.wav\r\ntext/\r\nanswer\r\n";

TEST(EditorSavingTest, AFailedSaveLeavesTheOldFileAndTheChanges) {
    struct Case {
        const char* name;
        SaveSteps steps;
    };
    SaveSteps failedWrite = SaveSteps::real();
    failedWrite.write = [](QSaveFile& file, const QByteArray& bytes) {
        // Part of the bytes reach the temporary file, then the disk is full.
        file.write(bytes.left(5));
        return false;
    };
    SaveSteps failedRename = SaveSteps::real();
    failedRename.commit = [](QSaveFile& file) {
        // Everything written and flushed; putting it in place is what fails.
        file.flush();
        return false;
    };
    for (const Case& c : {Case{"write", failedWrite}, Case{"rename", failedRename}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString path = folder.filePath("quiz.txt");
        writeAll(path, kOriginal);
        EditorUnderTest editor(
            [&c](EditorWindow::Services& services) { services.saveSteps = c.steps; });
        ASSERT_TRUE(editor.window().start(path));
        editor.type("Title", " changed");
        const std::string edited = editor.window().document().bytesToSave().bytes;

        EXPECT_FALSE(editor.window().save());
        EXPECT_EQ(readAll(path), kOriginal);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"quiz.txt"})
            << "the temporary file stayed";
        ASSERT_EQ(editor.told.size(), 1);
        EXPECT_TRUE(editor.told.front().contains(path)) << editor.told.front().toStdString();
        EXPECT_TRUE(editor.window().isWindowModified());
        EXPECT_EQ(editor.window().document().bytesToSave().bytes, edited);

        // Once the disk is well again, the same changes save.
        editor.window().setSaveSteps(SaveSteps::real());
        EXPECT_TRUE(editor.window().save());
        EXPECT_EQ(readAll(path).toStdString(), edited);
    }
}

TEST(EditorSavingTest, AFileChangedOnDiskIsNotOverwrittenWithoutAsking) {
    for (const EditorWindow::Reply reply : {EditorWindow::Reply::No, EditorWindow::Reply::Yes}) {
        const bool overwrite = reply == EditorWindow::Reply::Yes;
        SCOPED_TRACE(overwrite ? "overwrite" : "keep");
        QTemporaryDir folder;
        const QString path = folder.filePath("quiz.txt");
        writeAll(path, kOriginal);
        EditorUnderTest editor;
        editor.replies[EditorWindow::Question::OverwriteChanged] = reply;
        ASSERT_TRUE(editor.window().start(path));
        editor.type("Title", " mine");
        const QByteArray theirs = kOriginal + "trailing\r\n";
        writeAll(path, theirs);

        EXPECT_EQ(editor.window().save(), overwrite);
        ASSERT_EQ(editor.asked.size(), 1);
        EXPECT_TRUE(editor.asked.front().contains("changed")) << editor.asked.front().toStdString();
        EXPECT_EQ(readAll(path), overwrite ? QByteArray::fromStdString(
                                                 editor.window().document().bytesToSave().bytes)
                                           : theirs);
        EXPECT_EQ(editor.window().isWindowModified(), !overwrite);
    }
}

TEST(EditorSavingTest, AnUnchangedFileSavesWithoutAskingAndByteForByte) {
    QTemporaryDir folder;
    const QString path = folder.filePath("quiz.txt");
    // Mixed line ends and no line end at the end: all kept.
    const QByteArray original = "T\r\nI\n12\rq.wav\r\nx/\nans";
    writeAll(path, original);
    EditorUnderTest editor;
    ASSERT_TRUE(editor.window().start(path));
    EXPECT_TRUE(editor.window().save());
    EXPECT_TRUE(editor.asked.isEmpty());
    EXPECT_EQ(readAll(path), original);
}

TEST(EditorSavingTest, ClosingWithChangesAsks) {
    struct Case {
        EditorWindow::Reply reply;
        bool closes;
        bool saved;
    };
    for (const Case& c :
         {Case{EditorWindow::Reply::Cancel, false, false},
          Case{EditorWindow::Reply::No, true, false}, Case{EditorWindow::Reply::Yes, true, true}}) {
        SCOPED_TRACE(static_cast<int>(c.reply));
        QTemporaryDir folder;
        const QString path = folder.filePath("quiz.txt");
        writeAll(path, kOriginal);
        EditorUnderTest editor;
        editor.replies[EditorWindow::Question::SaveChanges] = c.reply;
        ASSERT_TRUE(editor.window().start(path));
        editor.type("Title", "!");
        EXPECT_EQ(editor.window().close(), c.closes);
        EXPECT_EQ(editor.asked.size(), 1);
        EXPECT_EQ(readAll(path) != kOriginal, c.saved);
    }
}

// A character code page 932 has no code for: the teacher is asked, and UTF-8 with a
// byte-order mark carries it; declined, nothing is written.
TEST(EditorSavingTest, TextShiftJisCannotCarryIsOfferedUtf8) {
    for (const EditorWindow::Reply reply : {EditorWindow::Reply::Yes, EditorWindow::Reply::No}) {
        const bool utf8 = reply == EditorWindow::Reply::Yes;
        SCOPED_TRACE(utf8 ? "UTF-8" : "declined");
        QTemporaryDir folder;
        const QString path = folder.filePath("quiz.txt");
        EditorUnderTest editor;
        editor.replies[EditorWindow::Question::UseUtf8] = reply;
        ASSERT_TRUE(editor.window().start(path));
        editor.type("Title", QStringLiteral("한국어"));
        EXPECT_EQ(editor.window().save(), utf8);
        ASSERT_EQ(editor.asked.size(), 1);
        EXPECT_TRUE(editor.asked.front().contains(QStringLiteral("한")))
            << editor.asked.front().toStdString();
        if (utf8) {
            EXPECT_EQ(readAll(path), QByteArray("\xEF\xBB\xBF") +
                                         QStringLiteral("한국어").toUtf8() + "\r\n\r\n\r\n");
        } else {
            EXPECT_FALSE(QFileInfo::exists(path));
            EXPECT_TRUE(editor.window().isWindowModified());
        }
    }
}

// What the player refuses to open, the editor refuses too, with the reason.
TEST(EditorSavingTest, AFileThePlayerRefusesIsRefused) {
    QTemporaryDir folder;
    const QString path = folder.filePath("short.txt");
    writeAll(path, "only\r\ntwo lines\r\n");
    EditorUnderTest editor;
    EXPECT_FALSE(editor.window().start(path));
    ASSERT_EQ(editor.told.size(), 1);
    EXPECT_TRUE(editor.told.front().contains("three lines")) << editor.told.front().toStdString();
    EXPECT_TRUE(editor.window().quizPath().isEmpty()) << "it would be saved over";
    EXPECT_EQ(readAll(path), "only\r\ntwo lines\r\n");
}

}  // namespace
}  // namespace sorvane::edit::test
