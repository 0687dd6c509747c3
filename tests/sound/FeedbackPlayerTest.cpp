// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/FeedbackPlayer.h"

#include <gtest/gtest.h>

#include <qpa/qwindowsysteminterface.h>

#include <sys/stat.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "SoundTestSupport.h"
#include "sound/MediaPlayer.h"
#include "sound/SoundOutput.h"

namespace sorvane {
namespace {

using test::CurrentDirectory;
using test::dataFile;
using test::shippedSounds;
using test::writeText;

// Far above any sound here: only there to turn a hang into a failure.
constexpr qint64 kWatchdogMs = 10000;

struct Timed {
    qint64 elapsedMs;
    QStringList started;
};

Timed playTimed(FeedbackPlayer& player, const QString& name) {
    QSignalSpy spy(&player, &FeedbackPlayer::started);
    QElapsedTimer clock;
    clock.start();
    player.play(name.toStdString());
    Timed result{clock.elapsed(), {}};
    for (const auto& args : spy) {
        result.started << args.at(0).toString();
    }
    return result;
}

// ---- Real sound, timed: kept out of the sanitizer run ----

TEST(FeedbackTiming, BlocksUntilTheSoundHasPlayed) {
    FeedbackPlayer player(QStringLiteral(SORVANE_SOUND_TEST_DATA));
    QTemporaryDir emptyCwd;
    ASSERT_TRUE(emptyCwd.isValid());
    CurrentDirectory cwd(emptyCwd.path());

    // Twice: the second sound reuses the player and must block just as long.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const Timed t = playTimed(player, QStringLiteral("half.wav"));
        RecordProperty("half_wav_ms_round_" + std::to_string(round), std::to_string(t.elapsedMs));
        EXPECT_EQ(t.started, QStringList{dataFile(QStringLiteral("half.wav"))});
        EXPECT_GE(t.elapsedMs, 450);
        EXPECT_LT(t.elapsedMs, kWatchdogMs);
    }
}

TEST(FeedbackTiming, ShippedSoundsPlayToTheirEnd) {
    struct Row {
        const char* name;
        qint64 lengthMs;
    };
    // The lengths scripts/make-feedback-sounds writes.
    const Row rows[] = {{"seikai.wav", 700}, {"gotou.wav", 550}};
    FeedbackPlayer player(shippedSounds());
    QTemporaryDir emptyCwd;
    ASSERT_TRUE(emptyCwd.isValid());
    CurrentDirectory cwd(emptyCwd.path());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Timed t = playTimed(player, QString::fromLatin1(row.name));
        ASSERT_EQ(t.started.size(), 1);
        EXPECT_GE(t.elapsedMs, row.lengthMs - 50);
        EXPECT_LT(t.elapsedMs, kWatchdogMs);
    }
}

// Records the input a widget receives.
class InputRecorder : public QWidget {
public:
    int mousePresses = 0;
    int keyPresses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++mousePresses; }
    void keyPressEvent(QKeyEvent*) override { ++keyPresses; }
};

TEST(FeedbackTiming, InputArrivingDuringTheSoundWaitsUntilItEnds) {
    InputRecorder widget;
    widget.resize(100, 100);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    widget.activateWindow();
    widget.setFocus();
    QWindow* window = widget.windowHandle();
    ASSERT_NE(window, nullptr);

    FeedbackPlayer player(QStringLiteral(SORVANE_SOUND_TEST_DATA));
    bool queuedDuringSound = false;
    // Fired from inside the sound's wait: timers still run there, input must not.
    QTimer::singleShot(150, [&] {
        const QPointF at(50, 50);
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, at, window->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
            QEvent::MouseButtonPress);
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, at, window->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
            QEvent::MouseButtonRelease);
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        queuedDuringSound = true;
    });

    const Timed t = playTimed(player, dataFile(QStringLiteral("half.wav")));
    ASSERT_EQ(t.started.size(), 1);
    ASSERT_TRUE(queuedDuringSound) << "the timer did not fire during the sound";
    EXPECT_EQ(widget.mousePresses, 0);
    EXPECT_EQ(widget.keyPresses, 0);

    // Delivered once the event loop is back.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return widget.mousePresses == 1 && widget.keyPresses == 1; }, 5000))
        << "mouse " << widget.mousePresses << ", keys " << widget.keyPresses;
}

// ---- Files that are not there or cannot be played ----

TEST(FeedbackPlayer, ReturnsWithoutPlayingWhenTheFileIsMissingOrUnplayable) {
    const char* const names[] = {"missing.wav", "text.wav", "empty.wav",
                                 "picture.wav", "pipe.wav", ""};
    FeedbackPlayer player(QStringLiteral(SORVANE_SOUND_TEST_DATA));
    QTemporaryDir cwdFolder;
    ASSERT_TRUE(cwdFolder.isValid());
    // A named pipe in the current directory: opening it would wait for a writer.
    const QString pipe = QDir(cwdFolder.path()).filePath(QStringLiteral("pipe.wav"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    CurrentDirectory cwd(cwdFolder.path());
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const Timed t = playTimed(player, QString::fromLatin1(name));
        EXPECT_TRUE(t.started.isEmpty()) << t.started.join(u',').toStdString();
        // Nothing waited for a sound that never came: a pipe is refused, not opened.
        EXPECT_LT(t.elapsedMs, kWatchdogMs);
        EXPECT_FALSE(player.output().isPlaying());
    }
    // A good sound afterwards still plays.
    EXPECT_EQ(playTimed(player, QStringLiteral("half.wav")).started.size(), 1);
}

TEST(FeedbackPlayer, WithoutADataFolderOnlyTheCurrentDirectoryCounts) {
    FeedbackPlayer player(QString{});
    QTemporaryDir emptyCwd;
    ASSERT_TRUE(emptyCwd.isValid());
    {
        CurrentDirectory cwd(emptyCwd.path());
        EXPECT_TRUE(playTimed(player, QStringLiteral("half.wav")).started.isEmpty());
    }
    CurrentDirectory cwd(QStringLiteral(SORVANE_SOUND_TEST_DATA));
    EXPECT_EQ(playTimed(player, QStringLiteral("half.wav")).started,
              QStringList{dataFile(QStringLiteral("half.wav"))});
}

TEST(FeedbackPlayer, LooksTheFileUpAgainAfterTheCurrentDirectoryChanges) {
    // The quiz author's own sound beside the quiz wins; after moving to a folder
    // without one, the shipped sound plays again.
    QTemporaryDir quizFolder;
    QTemporaryDir otherFolder;
    ASSERT_TRUE(quizFolder.isValid() && otherFolder.isValid());
    const QString own = QDir(quizFolder.path()).filePath(QStringLiteral("seikai.wav"));
    ASSERT_TRUE(QFile::copy(dataFile(QStringLiteral("half.wav")), own));
    FeedbackPlayer player(shippedSounds());

    const QString shipped = QDir(shippedSounds()).filePath(QStringLiteral("seikai.wav"));
    const struct {
        const char* label;
        QString folder;
        QString expected;
    } rows[] = {
        {"quiz folder", quizFolder.path(), own},
        {"folder without one", otherFolder.path(), shipped},
        {"quiz folder again", quizFolder.path(), own},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        CurrentDirectory cwd(row.folder);
        EXPECT_EQ(playTimed(player, QStringLiteral("seikai.wav")).started,
                  QStringList{QFileInfo(row.expected).absoluteFilePath()});
    }
}

// The length of each sound as the output saw it when it started.
QList<qint64> lengthsHeard(FeedbackPlayer& player, const QString& name, int times) {
    QList<qint64> lengths;
    const auto connection = QObject::connect(&player.output(), &SoundOutput::firstBlockQueued,
                                             [&] { lengths << player.output().lengthMs(); });
    for (int i = 0; i < times; ++i) {
        player.play(name.toStdString());
    }
    QObject::disconnect(connection);
    return lengths;
}

TEST(FeedbackPlayer, KeepsTheDecodedSoundUntilTheFileChanges) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = QDir(folder.path()).filePath(QStringLiteral("seikai.wav"));
    ASSERT_TRUE(QFile::copy(dataFile(QStringLiteral("half.wav")), file));
    CurrentDirectory cwd(folder.path());
    FeedbackPlayer player(QString{});

    EXPECT_EQ(lengthsHeard(player, QStringLiteral("seikai.wav"), 2), (QList<qint64>{500, 500}));
    // Another sound under the same name: what is in the file now is what plays.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::copy(dataFile(QStringLiteral("tone.wav")), file));
    EXPECT_EQ(lengthsHeard(player, QStringLiteral("seikai.wav"), 1), (QList<qint64>{1000}));
    // And a file that has become unreadable is silent, not played from memory.
    ASSERT_TRUE(writeText(file, "no longer a sound"));
    EXPECT_TRUE(lengthsHeard(player, QStringLiteral("seikai.wav"), 1).isEmpty());
}

TEST(FeedbackPlayer, PlaysOverAQuestionSoundWithoutStoppingIt) {
    MediaPlayer question;
    question.setFileName(dataFile(QStringLiteral("tone.wav")).toStdString());
    question.Open();
    question.Play();
    ASSERT_TRUE(question.isPlaying());

    FeedbackPlayer feedback(QStringLiteral(SORVANE_SOUND_TEST_DATA));
    bool bothPlaying = false;
    bool bothOnTheirOwnSinks = false;
    QObject::connect(&feedback.output(), &SoundOutput::firstBlockQueued, [&] {
        bothPlaying = question.isPlaying() && feedback.output().isPlaying();
        bothOnTheirOwnSinks = question.output().isAudible() == feedback.output().isAudible();
    });
    feedback.play("half.wav");
    EXPECT_TRUE(bothPlaying);
    EXPECT_TRUE(bothOnTheirOwnSinks);
    // The question sound went on underneath.
    EXPECT_TRUE(question.isPlaying());
}

}  // namespace
}  // namespace sorvane
