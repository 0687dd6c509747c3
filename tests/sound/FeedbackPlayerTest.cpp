// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/FeedbackPlayer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <vector>

#include "SoundTestSupport.h"
#include "sound/MediaPlayer.h"
#include "sound/SoundOutput.h"

namespace sorvane {
namespace {

// The feedback tests' helpers (folders, fixtures, a timed play) are SoundTestSupport.h's.
using namespace test;

// ---- Files that are not there or cannot be played ----

TEST(FeedbackPlayer, ReturnsWithoutPlayingWhenTheFileIsMissingOrUnplayable) {
    const char* const names[] = {"missing.wav", "text.wav", "empty.wav",
                                 "picture.wav", "pipe.wav", ""};
    FeedbackPlayer player(test::engine(), QStringLiteral(SORVANE_SOUND_TEST_DATA));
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
        EXPECT_FALSE(player.watch().isPlaying());
    }
    // A good sound afterwards still plays.
    EXPECT_EQ(playTimed(player, QStringLiteral("half.wav")).started.size(), 1);
}

TEST(FeedbackPlayer, WithoutADataFolderOnlyTheCurrentDirectoryCounts) {
    FeedbackPlayer player(test::engine(), QString{});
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
    FeedbackPlayer player(test::engine(), shippedSounds());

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
    const auto connection = QObject::connect(&player.watch(), &OutputWatch::firstBlockQueued,
                                             [&] { lengths << player.watch().lengthMs(); });
    for (int i = 0; i < times; ++i) {
        player.play(name.toStdString());
    }
    QObject::disconnect(connection);
    return lengths;
}

// 8000 frames of 16-bit mono: the same number of bytes at any rate, so two files of
// different lengths can stand at the same size.
bool writeEightThousandFrames(const QString& path, int rate) {
    std::vector<float> samples(8000);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.3f * float(std::sin(i * 0.2));
    return test::writeWav(path, rate, 1, samples);
}

TEST(FeedbackPlayer, KeepsTheDecodedSoundUntilTheFileChanges) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = QDir(folder.path()).filePath(QStringLiteral("seikai.wav"));
    ASSERT_TRUE(writeEightThousandFrames(file, 16000));  // 500 ms
    const QDateTime modified = QFileInfo(file).lastModified();
    const qint64 size = QFileInfo(file).size();
    CurrentDirectory cwd(folder.path());
    FeedbackPlayer player(test::engine(), QString{});

    EXPECT_EQ(lengthsHeard(player, QStringLiteral("seikai.wav"), 2), (QList<qint64>{500, 500}));
    // Other samples of the same size with the old time: not decoded again, so the kept
    // sound plays. This is what tells a kept sound from one decoded on every play.
    ASSERT_TRUE(writeEightThousandFrames(file, 8000));  // 1000 ms
    {
        QFile same(file);
        ASSERT_TRUE(same.open(QIODevice::ReadWrite));
        ASSERT_TRUE(same.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    ASSERT_EQ(QFileInfo(file).size(), size);
    EXPECT_EQ(lengthsHeard(player, QStringLiteral("seikai.wav"), 1), (QList<qint64>{500}));
    // Touched: decoded again, and what is in the file now is what plays.
    {
        QFile touched(file);
        ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
        ASSERT_TRUE(touched.setFileTime(modified.addSecs(10), QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(lengthsHeard(player, QStringLiteral("seikai.wav"), 2), (QList<qint64>{1000, 1000}));
    // Another sound under the same name, of another size, likewise.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::copy(dataFile(QStringLiteral("half.wav")), file));
    EXPECT_EQ(lengthsHeard(player, QStringLiteral("seikai.wav"), 1), (QList<qint64>{500}));
    // And a file that has become unreadable is silent, not played from memory.
    ASSERT_TRUE(writeText(file, "no longer a sound"));
    EXPECT_TRUE(lengthsHeard(player, QStringLiteral("seikai.wav"), 1).isEmpty());
}

TEST(FeedbackPlayer, PlaysOverAQuestionSoundWithoutStoppingIt) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Three seconds: still playing when the half-second feedback sound has ended.
    const QString long_ = QDir(folder.path()).filePath(QStringLiteral("long.wav"));
    ASSERT_TRUE(test::writeWav(long_, 16000, 1, std::vector<float>(48000, 0.1f)));
    MediaPlayer question(test::engine());
    question.setFileName(long_.toStdString());
    question.Open();
    question.Play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return question.watch().positionMs() > 0; }));

    FeedbackPlayer feedback(test::engine(), QStringLiteral(SORVANE_SOUND_TEST_DATA));
    struct Seen {
        bool bothPlaying = false;
        bool sameKindOfSink = false;
        qint64 questionAt = -1;
        qint64 questionLength = -1;
        qint64 feedbackLength = -1;
    } seen;
    QObject::connect(&feedback.watch(), &OutputWatch::firstBlockQueued, [&] {
        seen.bothPlaying = question.isPlaying() && feedback.watch().isPlaying();
        seen.sameKindOfSink = question.watch().isAudible() == feedback.watch().isAudible();
        seen.questionAt = question.watch().positionMs();
        seen.questionLength = question.watch().lengthMs();
        seen.feedbackLength = feedback.watch().lengthMs();
    });
    feedback.play("half.wav");
    EXPECT_TRUE(seen.bothPlaying);
    EXPECT_TRUE(seen.sameKindOfSink);
    // Each plays its own sound on its own sink.
    EXPECT_EQ(seen.questionLength, 3000);
    EXPECT_EQ(seen.feedbackLength, 500);
    // The question sound went on underneath, all through the feedback sound.
    EXPECT_TRUE(question.isPlaying());
    EXPECT_GT(question.watch().positionMs(), seen.questionAt);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return question.watch().positionMs() >= seen.questionAt + 500; }, 10000));
}

TEST(FeedbackPlayer, StopEndsTheWaitOfASoundUnderWay) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Longer than the test's time limit: only stop() can end this wait in time.
    ASSERT_TRUE(test::writeWav(QDir(folder.path()).filePath(QStringLiteral("long.wav")), 8000, 1,
                               std::vector<float>(8000 * 120, 0.1f)));
    ASSERT_TRUE(QFile::copy(dataFile(QStringLiteral("half.wav")),
                            QDir(folder.path()).filePath(QStringLiteral("half.wav"))));
    FeedbackPlayer player(test::engine(), folder.path());
    bool stoppedWhilePlaying = false;
    // From an event handled inside the wait, as a window's close would be.
    const auto stopper = QObject::connect(&player.watch(), &OutputWatch::firstBlockQueued, [&] {
        stoppedWhilePlaying = player.watch().isPlaying();
        player.stop();
    });
    player.play("long.wav");
    QObject::disconnect(stopper);
    EXPECT_TRUE(stoppedWhilePlaying);
    EXPECT_FALSE(player.watch().isPlaying());
    // The player is free again: the next sound plays to its end.
    QSignalSpy started(&player.watch(), &OutputWatch::started);
    player.play("half.wav");
    EXPECT_EQ(started.size(), 1);
    EXPECT_FALSE(player.watch().isPlaying());
}

}  // namespace
}  // namespace sorvane
