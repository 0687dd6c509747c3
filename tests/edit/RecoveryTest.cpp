// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A crash loses at most a few seconds: the editor killed after an edit offers the edit
// back at the next start.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "EditorTestSupport.h"
#include "edit/RecoveryStore.h"

namespace sorvane::edit::test {
namespace {

// These tests drive a real editor window through both ends of a recovery file's life: found after
// a crash and then restored or declined, and gone after an orderly close. The crash happens in a
// separate process, so the killed editor and the one started afterwards have only the quiz path
// and the state folder in common. The bytes below are written to the quiz first and are later the
// measure of whether the crash or an undo left the file's content as it was.
const QByteArray kOriginal = "Unit 3\r\nintro\r\n\r\nq1.wav\r\ntext/\r\nanswer\r\n";

// Runs the probe, which types `text` after the title and is killed by SIGKILL.
void editAndCrash(const QString& quiz, const QString& state, const QString& text) {
    QProcess probe;
    probe.start(QStringLiteral(SORVANE_RECOVERY_PROBE), {quiz, state, text});
    ASSERT_TRUE(probe.waitForFinished(60000)) << "the probe hung";
    // Qt reports a process ended by a signal as CrashExit. A normal exit means the probe stopped
    // by itself before the kill, and its exit code and error output then tell why.
    ASSERT_EQ(probe.exitStatus(), QProcess::CrashExit)
        << "exit code " << probe.exitCode() << ": " << probe.readAllStandardError().toStdString();
}

TEST(EditorRecoveryTest, AnEditBeforeSigkillIsOfferedBackAndRestores) {
    for (const EditorWindow::Reply reply : {EditorWindow::Reply::Yes, EditorWindow::Reply::No}) {
        const bool restore = reply == EditorWindow::Reply::Yes;
        SCOPED_TRACE(restore ? "restore" : "decline");
        QTemporaryDir folder;
        const QString quiz = folder.filePath("quiz.txt");
        const QString state = folder.filePath("state");
        writeAll(quiz, kOriginal);
        editAndCrash(quiz, state, QStringLiteral(" after the crash"));
        EXPECT_EQ(readAll(quiz), kOriginal) << "the probe saved";

        // The new editor must use the probe's state folder, or it would have no recovery file to
        // find.
        EditorUnderTest editor(
            [&state](EditorWindow::Services& services) { services.recoveryFolder = state; });
        editor.replies[EditorWindow::Question::RestoreRecovery] = reply;
        ASSERT_TRUE(editor.window().start(quiz));
        ASSERT_EQ(editor.asked.size(), 1);
        EXPECT_TRUE(editor.asked.front().contains(quiz)) << editor.asked.front().toStdString();
        const QString title = qobject_cast<QLineEdit*>(editor.named("Title"))->text();
        EXPECT_EQ(title, restore ? "Unit 3 after the crash" : "Unit 3");
        EXPECT_EQ(editor.window().isWindowModified(), restore);
        EXPECT_EQ(QFileInfo::exists(RecoveryStore(state).fileFor(quiz)), restore)
            << "a declined recovery is removed; an accepted one stays until saved";
        if (restore) {
            // The restored state is one step: undo shows the file as it is on disk.
            QTest::keySequence(&editor.window(), QKeySequence::Undo);
            EXPECT_EQ(editor.window().document().bytesToSave().bytes, kOriginal.toStdString());
        }
    }
}

TEST(EditorRecoveryTest, ACleanCloseRemovesTheRecoveryFile) {
    QTemporaryDir folder;
    const QString quiz = folder.filePath("quiz.txt");
    writeAll(quiz, kOriginal);
    EditorUnderTest editor;
    editor.replies[EditorWindow::Question::SaveChanges] = EditorWindow::Reply::No;
    ASSERT_TRUE(editor.window().start(quiz));
    editor.type("Title", "!");
    const QString recovery = RecoveryStore(editor.recoveryFolder()).fileFor(quiz);
    // The file is written some time after the edit, so events are run until it appears. Without
    // this wait, its absence after the close could just mean that it had never been written.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(recovery); }, 10000));
    EXPECT_TRUE(editor.window().close());
    EXPECT_FALSE(QFileInfo::exists(recovery));
}

}  // namespace
}  // namespace sorvane::edit::test
