// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Record in the editor's window, on the private sound server (scripts/pulse-start): the
// editor records the null sink's monitor, the server's default input there, while the
// test plays a known tone into the sink. And Record with no server at all, in a process
// of its own that finds none.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

#include "EditorTestSupport.h"
#include "sound/AudioEngine.h"
#include "sound/MediaPlayer.h"
#include "sound/TakeFile.h"
#include "support/testing/HangBound.h"
#include "support/testing/TakeChecks.h"

namespace sorvane::edit::test {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kToneRate = 48000;

// What a screen reader was last told for each control: the window's notices.
QStringList notices(EditorWindow& window) {
    QStringList said;
    for (QObject* child : window.children()) {
        auto* notice = qobject_cast<QWidget*>(child);
        if (notice && notice->property("sorvaneNoticeFor").isValid() && notice->isVisible()) {
            said << notice->accessibleName();
        }
    }
    return said;
}

bool saidSomething(EditorWindow& window, const QString& part) {
    for (const QString& text : notices(window)) {
        if (text.contains(part)) return true;
    }
    return false;
}

QString soundLine(EditorUnderTest& editor) {
    return static_cast<QLineEdit*>(editor.named("Sound file"))->text();
}

// The private server's script: "kill" takes it away as a crash would, "start" brings a
// new one up on the same socket.
bool pulseServer(const QString& command) {
    QProcess script;
    script.start(QStringLiteral(SORVANE_PULSE_SERVER_SCRIPT), {command});
    return script.waitForFinished(30000) && script.exitStatus() == QProcess::NormalExit &&
           script.exitCode() == 0;
}

class EditorRecordServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("SORVANE_PULSE_DIR")) {
            GTEST_FAIL() << "run under scripts/pulse-start's private server";
        }
        ASSERT_TRUE(folder_.isValid() && toneFolder_.isValid());
        quiz_ = folder_.filePath("quiz.txt");
        writeAll(quiz_, "T\r\nI\r\n\r\nold.wav\r\ntext/\r\nanswer\r\n");
        writeAll(folder_.filePath("old.wav"), "not looked at");
        // 0.5 s of silence, a second of 1 kHz at -30 dBFS, 0.5 s of silence.
        std::vector<float> tone(std::size_t(kToneRate) * 2);
        const double amplitude = std::pow(10.0, -30.0 / 20.0);
        for (std::size_t i = 0; i < std::size_t(kToneRate); ++i) {
            tone[std::size_t(kToneRate) / 2 + i] =
                float(amplitude * std::sin(2.0 * kPi * 1000.0 * double(i) / kToneRate));
        }
        tone_ = QString::fromStdString(
            writeTake(toneFolder_.path().toStdString(), tone, kToneRate).string());
    }

    // Opens the quiz with its one question selected, once Record can record.
    void open(EditorUnderTest& editor) {
        ASSERT_TRUE(editor.window().start(quiz_));
        editor.window().selectQuestion(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor.named("Record")->isEnabled(); },
                                    testing::kHangBoundMs))
            << editor.named("Record")->accessibleDescription().toStdString();
    }

    // Record pressed; true once the input delivers, which the window says.
    bool startTake(EditorUnderTest& editor) {
        editor.click("Record");
        return QTest::qWaitFor([&] { return saidSomething(editor.window(), "Recording from"); },
                               testing::kHangBoundMs);
    }

    // The tone played into the sink while the take runs, then half a second more of the
    // take as the server counts it.
    void playToneInto(EditorUnderTest& editor) {
        MediaPlayer player(audioEngine());
        player.setFileName(tone_.toStdString());
        player.Open();
        player.Play();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !player.isPlaying(); }, testing::kHangBoundMs));
        const double drainedAt = editor.window().takeSeconds();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return editor.window().takeSeconds() >= drainedAt + 0.5; },
                            testing::kHangBoundMs));
    }

    void recordTone(EditorUnderTest& editor) {
        ASSERT_TRUE(startTake(editor));
        playToneInto(editor);
        if (::testing::Test::HasFatalFailure()) return;
        editor.click("Stop");
    }

    QTemporaryDir folder_;
    QTemporaryDir toneFolder_;
    QString quiz_;
    QString tone_;
};

TEST_F(EditorRecordServerTest, ATakeBecomesTheQuestionsSoundAsOneUndoableEdit) {
    EditorUnderTest editor;
    open(editor);
    // The input a take records from, as the desktop names it.
    EXPECT_TRUE(static_cast<QLabel*>(editor.named("Sound input"))->text().startsWith("Monitor of"))
        << static_cast<QLabel*>(editor.named("Sound input"))->text().toStdString();
    const int steps = editor.window().undoStack().count();

    ASSERT_TRUE(startTake(editor));
    EXPECT_FALSE(editor.named("Record")->isEnabled());
    EXPECT_TRUE(editor.named("Stop")->isEnabled());
    // The take is for the question shown: the list holds still meanwhile.
    EXPECT_FALSE(editor.named("Questions")->isEnabled());
    EXPECT_FALSE(editor.named("Add question")->isEnabled());
    // The meter follows the input: the tone's -30 dBFS peak, on a bar from -60 dBFS.
    auto* meter = qobject_cast<QProgressBar*>(editor.named("Input level"));
    ASSERT_NE(meter, nullptr);
    EXPECT_TRUE(meter->isEnabled());
    int loudest = meter->minimum();
    QObject::connect(meter, &QProgressBar::valueChanged,
                     [&loudest](int value) { loudest = std::max(loudest, value); });
    playToneInto(editor);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_NEAR(loudest, meter->maximum() - 30, 2);
    editor.click("Stop");
    EXPECT_TRUE(editor.told.isEmpty()) << editor.told.join("\n").toStdString();
    EXPECT_FALSE(editor.window().recording());
    EXPECT_TRUE(editor.named("Questions")->isEnabled());

    EXPECT_EQ(soundLine(editor), "q001.wav");
    EXPECT_EQ(editor.window().undoStack().count(), steps + 1);
    EXPECT_TRUE(saidSomething(editor.window(), "Recording stopped"))
        << notices(editor.window()).join(" | ").toStdString();
    EXPECT_TRUE(saidSomething(editor.window(), "seconds"));

    const QString written = folder_.filePath("q001.wav");
    ASSERT_NO_FATAL_FAILURE(
        sorvane::testing::checkToneTake(QFile::encodeName(written).toStdString()));

    // Play plays the new take.
    editor.click("Play");
    EXPECT_TRUE(editor.told.isEmpty()) << editor.told.join("\n").toStdString();

    editor.window().undoStack().undo();
    EXPECT_EQ(soundLine(editor), "old.wav");
    // Undone, the take stays on disk: it is only removed when the editor closes, asking.
    EXPECT_TRUE(QFileInfo::exists(written));
    editor.window().undoStack().redo();
    EXPECT_EQ(soundLine(editor), "q001.wav");
}

TEST_F(EditorRecordServerTest, EscCancelsATakeAndKeepsTheOldSound) {
    EditorUnderTest editor;
    open(editor);
    const int steps = editor.window().undoStack().count();
    ASSERT_TRUE(startTake(editor));
    QTest::keyClick(editor.named("Stop"), Qt::Key_Escape);
    EXPECT_FALSE(editor.window().recording());
    EXPECT_TRUE(editor.named("Record")->isEnabled());
    EXPECT_FALSE(editor.named("Stop")->isEnabled());
    EXPECT_EQ(soundLine(editor), "old.wav");
    EXPECT_EQ(editor.window().undoStack().count(), steps);
    EXPECT_FALSE(QFileInfo::exists(folder_.filePath("q001.wav")));
    EXPECT_TRUE(editor.told.isEmpty()) << editor.told.join("\n").toStdString();
}

TEST_F(EditorRecordServerTest, ASilentTakeIsRefusedAndNothingIsWritten) {
    EditorUnderTest editor;
    open(editor);
    ASSERT_TRUE(startTake(editor));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.window().takeSeconds() >= 1.0; },
                                testing::kHangBoundMs));
    editor.click("Stop");
    ASSERT_EQ(editor.told.size(), 1);
    EXPECT_TRUE(editor.told.front().contains("only silence")) << editor.told.front().toStdString();
    EXPECT_EQ(soundLine(editor), "old.wav");
    EXPECT_EQ(QDir(folder_.path()).entryList({"q*.wav"}, QDir::Files), QStringList());
}

TEST_F(EditorRecordServerTest, AServerLostMidTakeEndsItWithWhatWasRecordedAndOneMessage) {
    EditorUnderTest editor;
    open(editor);
    ASSERT_TRUE(startTake(editor));
    playToneInto(editor);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(pulseServer("kill"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !editor.window().recording(); }, testing::kHangBoundMs));
    // No server: Record is disabled once the input is asked for again, which comes after
    // any message the take's end would give.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !editor.named("Record")->isEnabled(); },
                                testing::kHangBoundMs));
    ASSERT_EQ(editor.told.size(), 1) << editor.told.join("\n").toStdString();
    EXPECT_TRUE(editor.told.front().contains("went away")) << editor.told.front().toStdString();
    // What was recorded, the tone, is the question's sound.
    EXPECT_EQ(soundLine(editor), "q001.wav");
    EXPECT_TRUE(QFileInfo::exists(folder_.filePath("q001.wav")));
    // A server back on the socket enables it again.
    ASSERT_TRUE(pulseServer("start"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.named("Record")->isEnabled(); },
                                testing::kHangBoundMs));
}

// Takes the quiz does not name when the editor closes are listed and removed; a take it
// names, and every other file, stays.
TEST_F(EditorRecordServerTest, TheCloseConfirmationListsAndRemovesUnusedTakes) {
    struct Case {
        const char* name;
        EditorWindow::Reply saveChanges;  // at the close
        QStringList listed;
        QStringList kept;
    };
    const Case cases[] = {
        // Saved: the quiz names the second take; the first is unused.
        {"saved", EditorWindow::Reply::Yes, {"q001.wav"}, {"q002.wav", "old.wav", "tone.wav"}},
        // Thrown away: the quiz on disk names neither take.
        {"discarded", EditorWindow::Reply::No, {"q001.wav", "q002.wav"}, {"old.wav", "tone.wav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(quiz_, "T\r\nI\r\n\r\nold.wav\r\ntext/\r\nanswer\r\n");
        for (const QString& take : QDir(folder_.path()).entryList({"q0*.wav"})) {
            QFile::remove(folder_.filePath(take));
        }
        // An unused file that this session did not record.
        writeAll(folder_.filePath("tone.wav"), "not a take of this session");
        EditorUnderTest editor;
        open(editor);
        recordTone(editor);
        ASSERT_FALSE(HasFatalFailure());
        recordTone(editor);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(soundLine(editor), "q002.wav");
        ASSERT_TRUE(editor.told.isEmpty()) << editor.told.join("\n").toStdString();

        editor.replies[EditorWindow::Question::SaveChanges] = c.saveChanges;
        editor.replies[EditorWindow::Question::RemoveTakes] = EditorWindow::Reply::Yes;
        editor.asked.clear();
        editor.window().close();
        const QString confirmation = editor.asked.filter("Remove them").join("\n");
        ASSERT_FALSE(confirmation.isEmpty()) << editor.asked.join("\n").toStdString();
        for (const QString& take : c.listed) {
            EXPECT_TRUE(confirmation.contains(take)) << confirmation.toStdString();
            EXPECT_FALSE(QFileInfo::exists(folder_.filePath(take))) << take.toStdString();
        }
        for (const QString& file : c.kept) {
            EXPECT_FALSE(confirmation.contains(file)) << confirmation.toStdString();
            EXPECT_TRUE(QFileInfo::exists(folder_.filePath(file))) << file.toStdString();
        }
    }
}

// Run in a process whose server address leads nowhere.
TEST(EditorNoServerTest, RecordIsDisabledWithItsReasonAfterTheFirstPaint) {
    QSignalSpy answers(&audioEngine(), &AudioEngine::defaultInputFound);
    EditorUnderTest editor;
    QWidget* record = editor.named("Record");
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return record->accessibleDescription().contains("no sound server"); },
                        testing::kHangBoundMs))
        << record->accessibleDescription().toStdString();
    EXPECT_GE(answers.count(), 1);
    EXPECT_FALSE(record->isEnabled());
    EXPECT_TRUE(record->toolTip().contains("no sound server")) << record->toolTip().toStdString();
    EXPECT_EQ(static_cast<QLabel*>(editor.named("Sound input"))->text(), "none");
    // Ctrl+R does nothing while it is disabled.
    QTest::keyClick(&editor.window(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_FALSE(editor.window().recording());
}

TEST(EditorNoServerTest, TheServerIsNotAskedBeforeTheWindowIsPainted) {
    QSignalSpy answers(&audioEngine(), &AudioEngine::defaultInputFound);
    EditorWindow window(audioEngine(), EditorWindow::Services{});
    // Hidden, it is never painted: nothing is asked however long it waits. An ask would
    // be answered at once, so half a second is long enough to see one.
    QTest::qWait(500);
    EXPECT_EQ(answers.count(), 0);
    window.show();
    EXPECT_TRUE(answers.wait(testing::kHangBoundMs));
    window.hide();
}

}  // namespace
}  // namespace sorvane::edit::test
