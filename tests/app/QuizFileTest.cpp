// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A quiz file chosen in the middle of a run: each kind of refusal is named in the error
// box and the run under way stays exactly as it was (the run tests hold every kind of bad
// file; here one row per message); a very large file simply loads.

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <functional>

#include "AppTestSupport.h"
#include "app/QuizOpenWords.h"
#include "run/QuizRun.h"
#include "support/testing/WithoutReadOverride.h"

namespace sorvane::test {
namespace {

class QuizFileTest : public ScratchWindowTest {
protected:
    // A window with a run under way: the sample quiz opened, question 1 answered right,
    // and auto-advance gone on to question 2.
    std::unique_ptr<TForm1> windowInMidRun() {
        auto window = openSampleQuiz();
        QTest::mouseClick(window->BtNext, Qt::LeftButton);
        QPushButton* right = buttonCarrying(*window, QStringLiteral("a newspaper"));
        EXPECT_NE(right, nullptr);
        if (right != nullptr) QTest::mouseClick(right, Qt::LeftButton);
        EXPECT_TRUE(errors.isEmpty()) << joined(errors).toStdString();
        EXPECT_EQ(window->run().QuestionNumber, 2);
        EXPECT_EQ(window->run().CorrectCount, 1);
        return window;
    }
};

// Tests that play sounds, and the very large inputs, run in ctest jobs of their own.
class QuizFileSoundTest : public QuizFileTest {
protected:
    unsigned jobs() const override { return kSoundJob; }
};
class QuizFileBigTest : public QuizFileTest {
protected:
    unsigned jobs() const override { return kBigJob; }
};

struct RefusalRow {
    const char* name;
    std::function<QString()> makeFile;  // returns the path to choose
    // The whole message, from the chosen path.
    std::function<QString(const QString&)> message;
    bool unreadable = false;  // chosen while the file's mode refuses reading
};

QString cannotRead(const QString& path, const QString& reason) {
    return QString::fromUtf8("ファイル \"") + path + QString::fromUtf8("\" を読み込めません: ") +
           reason;
}

QString quoted(const QString& path, const char* rest) {
    return QString::fromUtf8("「") + path + QString::fromUtf8(rest);
}

void expectIntroduction(TForm1& window, const QString& title, const QString& memo) {
    EXPECT_EQ(window.windowTitle(), QStringLiteral(" Quenvale  「") + title + QStringLiteral("」"));
    EXPECT_EQ(window.Label1->toPlainText(), memo);
    EXPECT_EQ(window.LCount->text(), QString::fromUtf8("  第 0 問"));
    EXPECT_EQ(window.LSei->text(), QString::fromUtf8("正解 0 問"));
    EXPECT_EQ(window.run().Position, -1);
}

TEST_F(QuizFileSoundTest, EachKindOfRefusalIsNamedAndTheRunGoesOn) {
    const RefusalRow rows[] = {
        {"too few lines",
         [this] {
             const QString path = scratch(QStringLiteral("two-lines.txt"));
             EXPECT_TRUE(writeFile(path, "Only a title\r\nand an introduction\r\n"));
             return path;
         },
         [](const QString& path) { return quoted(path, "」には見出しの 3 行がありません"); }},
        {"a folder",
         [this] {
             const QString path = scratch(QStringLiteral("chosen-by-mistake.txt"));
             EXPECT_TRUE(QDir().mkpath(path));
             return path;
         },
         [](const QString& path) {
             return cannotRead(path, QString::fromLocal8Bit(std::strerror(EISDIR)));
         }},
        {"no read permission",
         [this] {
             const QString path = scratch(QStringLiteral("locked.txt"));
             EXPECT_TRUE(QFile::copy(testData(QStringLiteral("quiz.txt")), path));
             EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
             return path;
         },
         [](const QString& path) {
             return cannotRead(path, QString::fromLocal8Bit(std::strerror(EACCES)));
         },
         true},
        // Reading it would block.
        {"named pipe",
         [this] {
             const QString path = scratch(QStringLiteral("pipe.txt"));
             EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
             return path;
         },
         [](const QString& path) {
             return cannotRead(path, QString::fromUtf8("通常のファイルではありません"));
         }},
        // The sounds are looked for beside the quiz, in its folder.
        {"a folder that cannot be entered",
         [this] {
             const QString notAFolder = scratch(QStringLiteral("plain.txt"));
             EXPECT_TRUE(writeFile(notAFolder, "not a folder\r\n"));
             return notAFolder + QStringLiteral("/quiz.txt");
         },
         [](const QString& path) {
             return QString::fromUtf8("フォルダ「") + QFileInfo(path).path() +
                    QString::fromUtf8("」に移れません: ") +
                    QString::fromLocal8Bit(std::strerror(ENOTDIR));
         }},
        {"UTF-16 text",
         [this] {
             const QString path = scratch(QStringLiteral("saved-as-unicode.txt"));
             EXPECT_TRUE(writeFile(path, QByteArray("\xFF\xFET\0i\0t\0l\0e\0\r\0\n\0", 16)));
             return path;
         },
         [](const QString& path) {
             return quoted(path,
                           "」は UTF-16 のテキストです。UTF-8 か Shift-JIS で保存してください");
         }},
        {"a picture",
         [this] {
             const QString path = scratch(QStringLiteral("picture.txt"));
             EXPECT_TRUE(writeFile(path, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)));
             return path;
         },
         [](const QString& path) {
             return quoted(path, "」はテキストファイルではありません（PNG 画像）");
         }},
        {"a NUL byte in the header",
         [this] {
             const QString path = scratch(QStringLiteral("nul.txt"));
             EXPECT_TRUE(writeFile(path, QByteArray("Title\0\r\nIntro\r\n14\r\n", 19)));
             return path;
         },
         [](const QString& path) {
             return quoted(path, "」はテキストファイルではありません（NUL バイトを含みます）");
         }},
    };
    for (const RefusalRow& row : rows) {
        SCOPED_TRACE(row.name);
        errors.clear();
        auto window = windowInMidRun();
        const Snapshot before = snapshotOf(*window);
        const QString path = row.makeFile();
        choose(path);

        if (row.unreadable) {
            const testing::WithoutReadOverride guard;
            // Otherwise the row would prove nothing.
            ASSERT_FALSE(QFile(path).open(QIODevice::ReadOnly)) << "the file is still readable";
            QTest::mouseClick(window->BtHiraku, Qt::LeftButton);
        } else {
            QTest::mouseClick(window->BtHiraku, Qt::LeftButton);
        }

        ASSERT_EQ(errors.size(), 1) << joined(errors).toStdString();
        EXPECT_EQ(errors.first().toStdString(), row.message(path).toStdString());
        EXPECT_EQ(snapshotOf(*window), before);
        // The window still answers: the run goes on where it was.
        EXPECT_FALSE(window->Edit1->isHidden());
        QTest::keyClicks(window->Edit1, QStringLiteral("green"));
        EXPECT_EQ(window->run().CorrectCount, 2);
    }
}

// More lines than a line store counts takes a file of billions of lines: the words
// alone.
TEST(QuizOpenWords, TooManyLines) {
    const QuizOpenError error =
        QuizOpenError::unreadable("/q/big.txt", FileReadError(FileReadError::Why::TooManyLines));
    EXPECT_EQ(japaneseQuizOpenMessage(error),
              "ファイル \"/q/big.txt\" を読み込めません: 行が多すぎます");
}

// No size cap: a 200 MB quiz of many blocks simply loads and runs.
TEST_F(QuizFileBigTest, TwoHundredMegabyteQuizLoadsAndRuns) {
    const QString path = scratch(QStringLiteral("big.txt"));
    const QByteArray sound = QFile::encodeName(testData(QStringLiteral("q2.wav")));
    const QByteArray block = sound + "\r\nWhich one is heavy?/It sinks.\r\nlead/cork\r\n";
    const qint64 blocks = (200LL << 20) / block.size() + 1;
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_GT(file.write("Big\r\nA great many questions./Hint\r\n14\r\n"), 0);
        const QByteArray chunk = block.repeated(10000);
        qint64 written = 0;
        for (; written + 10000 <= blocks; written += 10000)
            ASSERT_EQ(file.write(chunk), chunk.size());
        for (; written < blocks; ++written) ASSERT_EQ(file.write(block), block.size());
        ASSERT_GE(file.size(), 200LL << 20);
    }

    auto window = windowInMidRun();
    choose(path);
    QTest::mouseClick(window->BtHiraku, Qt::LeftButton);
    EXPECT_TRUE(errors.isEmpty()) << joined(errors).toStdString();
    expectIntroduction(*window, QStringLiteral("Big"), QStringLiteral("A great many questions.\n"));
    EXPECT_EQ(window->Lmonsu->text(), QString::fromUtf8("  全 %1 問").arg(blocks));

    QTest::mouseClick(window->BtNext, Qt::LeftButton);
    EXPECT_TRUE(errors.isEmpty()) << joined(errors).toStdString();
    EXPECT_EQ(window->LCount->text(), QString::fromUtf8("  第 1 問"));
    EXPECT_EQ(window->Label1->toPlainText(), QStringLiteral("Which one is heavy?\n"));
    QPushButton* right = buttonCarrying(*window, QStringLiteral("lead"));
    ASSERT_NE(right, nullptr);
    QTest::mouseClick(right, Qt::LeftButton);
    EXPECT_EQ(window->LSei->text(), QString::fromUtf8("正解 1 問"));
    EXPECT_EQ(window->LCount->text(), QString::fromUtf8("  第 2 問"));
}

}  // namespace
}  // namespace sorvane::test
