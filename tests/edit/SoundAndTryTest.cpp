// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Import…, Play, Try it and F1: what the window hands to the files, the player and help.

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include "EditorTestSupport.h"

namespace sorvane::edit::test {
namespace {

// These tests press the window's buttons and keys and check what leaves the window: a sound file
// copied, a program started, a message told or a help page shown. The file dialog and the process
// start are replaced through the services given to the editor when it is built, so neither needs a
// user or an installed player. Each quiz lies in a temporary folder, where the tests look for its
// sounds and for copies. The quiz below has one question, whose sound q1.wav is there only if a
// test creates it.
const QByteArray kQuiz = "T\r\nI\r\n\r\nq1.wav\r\ntext/\r\nanswer\r\n";
const QString kSound = QStringLiteral(SORVANE_SOUNDS_DIR "/seikai.wav");

TEST(EditorImportTest, ASoundIsCopiedBesideTheQuizNeverOverAnotherFile) {
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    const QString quiz = folder.filePath("quiz.txt");
    writeAll(quiz, kQuiz);
    // The quiz's folder has a file of the imported sound's name already.
    writeAll(folder.filePath("q1.wav"), "not to be touched");
    const QString source = elsewhere.filePath("q1.wav");
    ASSERT_TRUE(QFile::copy(kSound, source));

    // The lambda stands in for the file dialog and answers at once with the chosen path. It
    // captures by reference, so source has to be declared before the editor and outlive it.
    EditorUnderTest editor([&source](EditorWindow::Services& services) {
        services.chooseSound = [&source](QWidget*, const QString&) { return source; };
    });
    ASSERT_TRUE(editor.window().start(quiz));
    editor.window().selectQuestion(0);
    editor.click("Import sound");
    EXPECT_TRUE(editor.told.isEmpty()) << editor.told.join("\n").toStdString();
    EXPECT_EQ(readAll(folder.filePath("q1.wav")), "not to be touched");
    // The name q1.wav is taken, so the copy gets a number before the extension, and the question
    // must point to that new name.
    EXPECT_EQ(readAll(folder.filePath("q1-2.wav")), readAll(kSound));
    EXPECT_EQ(qobject_cast<QLineEdit*>(editor.named("Sound file"))->text(), "q1-2.wav");
    // One step: undo gives the old name back; the copy stays, as it is a file now.
    QTest::keySequence(&editor.window(), QKeySequence::Undo);
    EXPECT_EQ(qobject_cast<QLineEdit*>(editor.named("Sound file"))->text(), "q1.wav");
}

TEST(EditorImportTest, AFileThePlayerCannotDecodeIsNotCopied) {
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    const QString quiz = folder.filePath("quiz.txt");
    writeAll(quiz, kQuiz);
    const QString source = elsewhere.filePath("notes.wav");
    writeAll(source, "plain text, not a sound");
    EditorUnderTest editor([&source](EditorWindow::Services& services) {
        services.chooseSound = [&source](QWidget*, const QString&) { return source; };
    });
    ASSERT_TRUE(editor.window().start(quiz));
    editor.window().selectQuestion(0);
    editor.click("Import sound");
    ASSERT_EQ(editor.told.size(), 1);
    EXPECT_TRUE(editor.told.front().contains(source)) << editor.told.front().toStdString();
    // The whole folder is listed, so a copy under a changed name, such as notes-2.wav, would fail
    // the test as well.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"quiz.txt"});
    EXPECT_FALSE(editor.window().isWindowModified());
}

TEST(EditorPlayTest, AMissingSoundIsToldNotPlayed) {
    QTemporaryDir folder;
    const QString quiz = folder.filePath("quiz.txt");
    writeAll(quiz, kQuiz);
    EditorUnderTest editor;
    ASSERT_TRUE(editor.window().start(quiz));
    editor.window().selectQuestion(0);
    editor.click("Play");
    // The sound was never created in the folder, so Play has to answer with a message that names
    // it. The assertion also guards front(), which needs a non-empty list.
    ASSERT_EQ(editor.told.size(), 1);
    EXPECT_TRUE(editor.told.front().contains("q1.wav")) << editor.told.front().toStdString();
}

TEST(EditorTryTest, TryItStartsThePlayerOnTheSavedFileAfterAsking) {
    struct Case {
        EditorWindow::Reply reply;
        bool started;
    };
    for (const Case& c :
         {Case{EditorWindow::Reply::Yes, true}, Case{EditorWindow::Reply::No, false}}) {
        SCOPED_TRACE(c.started ? "save" : "do not save");
        QTemporaryDir folder;
        const QString quiz = folder.filePath("quiz.txt");
        writeAll(quiz, kQuiz);
        QStringList started;
        EditorUnderTest editor([&started](EditorWindow::Services& services) {
            services.start = [&started](const QString& program, const QStringList& arguments) {
                // Only the program's file name is recorded, as its folder depends on where the
                // build puts it. The arguments follow in the same list, so one comparison covers
                // both.
                started << QFileInfo(program).fileName() << arguments;
                return true;
            };
        });
        editor.replies[EditorWindow::Question::SaveBeforeTry] = c.reply;
        ASSERT_TRUE(editor.window().start(quiz));
        // Typing goes on after the existing title, so "T" and "ry it" give "Try it", the title
        // looked for in the saved bytes below.
        editor.type("Title", "ry it");
        QTest::keyClick(&editor.window(), Qt::Key_F5);
        EXPECT_EQ(editor.asked.size(), 1);
        if (c.started) {
            EXPECT_EQ(started, (QStringList{"sorvane", quiz}));
            EXPECT_EQ(readAll(quiz), QByteArray(kQuiz).replace("T\r\n", "Try it\r\n"));
        } else {
            EXPECT_TRUE(started.isEmpty());
            EXPECT_EQ(readAll(quiz), kQuiz);
        }
    }
}

TEST(EditorHelpTest, F1OpensTheEditorsHelpPage) {
    EditorUnderTest editor;
    QTest::keyClick(&editor.window(), Qt::Key_F1);
    // The lookup goes by object name, not by the visible title. It is reached only if the key
    // press has returned, so the help dialog must not block the window while it is open.
    auto* help = editor.window().findChild<QDialog*>("EditorHelp");
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    auto* page = help->findChild<QTextBrowser*>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->toPlainText().contains("Alt+Up"))
        << page->toPlainText().left(200).toStdString();
    help->close();
}

}  // namespace
}  // namespace sorvane::edit::test
