// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Broken sounds met by the real window and media layer: a question sound that cannot be
// opened is reported and the question can still be answered; a broken feedback sound is
// silent. (Beside the other window tests while the sound tests' folder is being rebuilt.)

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "AppTestSupport.h"
#include "sound/MediaPlayer.h"

namespace sorvane::test {
namespace {

// These play real sound files.
class BrokenSoundTest : public ScratchWindowTest {
protected:
    unsigned jobs() const override { return kSoundJob; }
};

struct SoundRow {
    const char* name;
    QString soundLine;  // line 3 of the quiz, as the teacher wrote it
    bool reported;
    QString reason = {};  // reported: the part of the message that says what is wrong
};

TEST_F(BrokenSoundTest, QuestionSoundsAreReportedAndTheQuestionGoesOn) {
    // scratch/quiz/ holds the quiz; scratch/elsewhere/ a sound beside it; and a real
    // sound lies where a web address would be as a local path.
    const QDir quizFolder(scratch(QStringLiteral("quiz")));
    ASSERT_TRUE(QDir().mkpath(quizFolder.path()));
    ASSERT_TRUE(QDir().mkpath(scratch(QStringLiteral("elsewhere"))));
    ASSERT_TRUE(QDir().mkpath(quizFolder.filePath(QStringLiteral("folder.wav"))));
    ASSERT_TRUE(QDir().mkpath(quizFolder.filePath(QStringLiteral("http:/sorvane.invalid"))));
    const QString sound = testData(QStringLiteral("q2.wav"));
    ASSERT_TRUE(QFile::copy(sound, scratch(QStringLiteral("elsewhere/q.wav"))));
    ASSERT_TRUE(
        QFile::copy(sound, quizFolder.filePath(QStringLiteral("http:/sorvane.invalid/here.wav"))));
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(quizFolder.filePath(QStringLiteral("pipe.wav"))).constData(),
                 0600),
        0);
    ASSERT_TRUE(writeFile(quizFolder.filePath(QStringLiteral("not-audio.wav")),
                          "This is a note to myself, not a sound.\r\n"));

    const SoundRow rows[] = {
        {"missing file", QStringLiteral("no-such-sound.wav"), true},
        {"text file named .wav", QStringLiteral("not-audio.wav"), true},
        {"folder", QStringLiteral("folder.wav"), true},
        {"named pipe", QStringLiteral("pipe.wav"), true},
        {"device", QStringLiteral("/dev/zero"), true},
        {"outside the quiz folder", QStringLiteral("../elsewhere/q.wav"), false},
        // A web address is a local file name like any other: never fetched.
        {"web address, no such local path", QStringLiteral("http://sorvane.invalid/q.wav"), true},
        {"web address that is a local path", QStringLiteral("http://sorvane.invalid/here.wav"),
         false},
        {"empty name", QString(), true, QString::fromUtf8("ファイル名がありません")},
    };
    for (const SoundRow& row : rows) {
        SCOPED_TRACE(row.name);
        errors.clear();
        const QString quiz = quizFolder.filePath(QStringLiteral("quiz.txt"));
        ASSERT_TRUE(writeFile(quiz, "Sounds\r\nListen./Hint\r\n14\r\n" + row.soundLine.toUtf8() +
                                        "\r\nWhich is the colour?/Not a fruit.\r\nred/apple\r\n"));
        auto window = makeWindow();
        window->show();
        choose(quiz);
        QTest::mouseClick(window->BtHiraku, Qt::LeftButton);
        ASSERT_TRUE(errors.isEmpty()) << joined(errors).toStdString();

        const int perTry = row.reported ? 1 : 0;
        const auto expectReport = [&](int count) {
            ASSERT_EQ(errors.size(), count) << joined(errors).toStdString();
            if (count == 0) return;
            const QString& message = errors.last();
            EXPECT_TRUE(message.contains(row.reason.isEmpty() ? row.soundLine : row.reason))
                << message.toStdString();
        };

        QTest::mouseClick(window->BtNext, Qt::LeftButton);
        expectReport(perTry);
        // The question is up and can be answered whatever became of its sound.
        EXPECT_EQ(window->Label1->toPlainText(), QStringLiteral("Which is the colour?\n"));
        EXPECT_EQ(window->LCount->text(), QString::fromUtf8("  第 1 問"));
        EXPECT_EQ(window->Label2->text(), QStringLiteral("oo"));
        EXPECT_TRUE(window->BtKiku->isEnabled());
        EXPECT_EQ(window->MediaPlayer1->isOpen(), !row.reported);

        // LISTEN tries again, and says so again.
        QTest::mouseClick(window->BtKiku, Qt::LeftButton);
        expectReport(2 * perTry);
        EXPECT_EQ(window->MediaPlayer1->isOpen(), !row.reported);

        QPushButton* right = buttonCarrying(*window, QStringLiteral("red"));
        ASSERT_NE(right, nullptr);
        QTest::mouseClick(right, Qt::LeftButton);
        EXPECT_EQ(window->Label1->toPlainText(), QString::fromUtf8("終了  正解率 100 ％"));
        EXPECT_EQ(window->LSei->text(), QString::fromUtf8("正解 1 問"));
        EXPECT_EQ(errors.size(), 2 * perTry) << joined(errors).toStdString();
    }
}

struct FeedbackRow {
    const char* name;
    std::function<void(const QString& path)> makeGotou;  // puts something at gotou.wav
};

TEST_F(BrokenSoundTest, FeedbackSoundsAreSilent) {
    QFile sample(testData(QStringLiteral("gotou.wav")));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray wave = sample.readAll();
    const FeedbackRow rows[] = {
        {"missing", [](const QString&) {}},
        {"text file", [](const QString& p) { EXPECT_TRUE(writeFile(p, "not a sound\n")); }},
        {"empty file", [](const QString& p) { EXPECT_TRUE(writeFile(p, {})); }},
        {"wave header only", [&](const QString& p) { EXPECT_TRUE(writeFile(p, wave.left(44))); }},
        {"folder", [](const QString& p) { EXPECT_TRUE(QDir().mkpath(p)); }},
        {"named pipe",
         [](const QString& p) { EXPECT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); }},
    };
    for (const FeedbackRow& row : rows) {
        SCOPED_TRACE(row.name);
        errors.clear();
        // Neither the current directory nor the data folder has a good gotou.wav; the
        // window needs seikai.wav to start, so that one is there.
        QTemporaryDir folder;
        QTemporaryDir emptyData;
        ASSERT_TRUE(folder.isValid() && emptyData.isValid());
        const QDir dir(folder.path());
        ASSERT_TRUE(QFile::copy(testData(QStringLiteral("seikai.wav")),
                                dir.filePath(QStringLiteral("seikai.wav"))));
        ASSERT_TRUE(QFile::copy(testData(QStringLiteral("q2.wav")),
                                dir.filePath(QStringLiteral("q2.wav"))));
        row.makeGotou(dir.filePath(QStringLiteral("gotou.wav")));
        ASSERT_TRUE(writeFile(
            dir.filePath(QStringLiteral("quiz.txt")),
            "Feedback\r\nListen./Hint\r\n14\r\nq2.wav\r\nPick one./-\r\nright/wrong\r\n"));
        ASSERT_TRUE(QDir::setCurrent(dir.path()));

        auto window = makeWindow(emptyData.path());
        window->show();
        choose(dir.filePath(QStringLiteral("quiz.txt")));
        QTest::mouseClick(window->BtHiraku, Qt::LeftButton);
        window->MODE1->trigger();  // auto-advance off: the verdict stays in view
        QTest::mouseClick(window->BtNext, Qt::LeftButton);
        QPushButton* wrong = buttonCarrying(*window, QStringLiteral("wrong"));
        ASSERT_NE(wrong, nullptr);
        QTest::mouseClick(wrong, Qt::LeftButton);

        EXPECT_TRUE(errors.isEmpty()) << joined(errors).toStdString();
        EXPECT_EQ(window->Label2->text(), QString::fromUtf8("残念"));
        EXPECT_EQ(window->Label2->palette().color(QPalette::WindowText), QColor(0x00, 0x80, 0x00));
        EXPECT_EQ(window->LSei->text(), QString::fromUtf8("正解 0 問"));
        EXPECT_TRUE(window->BitBtn1->isHidden());
        EXPECT_TRUE(window->BitBtn2->isHidden());
        EXPECT_EQ(window->focusWidget(), window->BtNext);

        QTest::mouseClick(window->BtNext, Qt::LeftButton);
        EXPECT_EQ(window->Label1->toPlainText(), QString::fromUtf8("終了  正解率 0 ％"));
        window.reset();
        QDir::setCurrent(testData({}));
    }
}

}  // namespace
}  // namespace sorvane::test
