// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/MediaPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include "SoundTestSupport.h"
#include "quiz/PlatformError.h"
#include "sound/DecodeReasons.h"
#include "sound/FeedLoop.h"
#include "sound/SoundOutput.h"
#include "sound/TimeStretcher.h"
#include "support/testing/HangBound.h"

namespace sorvane {
namespace {

using test::CurrentDirectory;
using test::dataFile;


std::string utf8(const QString& s) { return s.toStdString(); }

void openFile(MediaPlayer& player, const QString& name) {
    player.setFileName(utf8(name));
    player.Open();
}

bool startsPlaying(MediaPlayer& player, qint64 pastMs = 0) {
    return QTest::qWaitFor(
        [&] { return player.isPlaying() && player.watch().positionMs() >= pastMs; }, testing::kHangBoundMs);
}

class MediaPlayerFormat : public ::testing::TestWithParam<const char*> {};

TEST_P(MediaPlayerFormat, OpensAtTheStartAndPlaysInTheBackground) {
    MediaPlayer player(test::engine());
    const QString name = dataFile(QString::fromLatin1(GetParam()));
    ASSERT_NO_THROW(openFile(player, name));
    EXPECT_TRUE(player.isOpen());
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.watch().positionMs(), 0);
    EXPECT_EQ(player.fileNameQ(), name);

    QSignalSpy queued(&player.watch(), &OutputWatch::firstBlockQueued);
    player.Play();
    // Play returned at once; the first samples reach the sink from the audio thread, and
    // the one-second tone goes on, moves forward and ends.
    EXPECT_TRUE(player.isPlaying());
    EXPECT_TRUE(QTest::qWaitFor([&] { return queued.size() == 1; }, testing::kHangBoundMs));
    ASSERT_TRUE(startsPlaying(player, 100)) << "never played past 100 ms";
    const qint64 early = player.watch().positionMs();
    // Compressed codings may add a little padding of their own.
    const qint64 length = player.watch().lengthMs();
    EXPECT_NEAR(double(length), 1000.0, 100.0);
    EXPECT_LT(early, length);
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.watch().positionMs() > early; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !player.isPlaying(); }, testing::kHangBoundMs));
    EXPECT_EQ(queued.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, MediaPlayerFormat,
    ::testing::Values("tone.wav", "tone-ulaw.wav", "tone-ima.wav", "tone.ogg", "tone.m4a",
                      "tone.flac", "tone.mp3", "tone-48k-stereo.flac"),
    [](const auto& info) {
        std::string name = info.param;
        std::replace_if(
            name.begin(), name.end(),
            [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

struct BadOpen {
    std::string label;
    QString name;
    // The reason every decoder gives; null: whatever the decoder's library says.
    const char* reason;
};

TEST(MediaPlayerOpen, FailsWithAMessageAndLeavesNothingOpen) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString folder = QDir(temp.path()).filePath(QStringLiteral("folder.wav"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Opening a named pipe would wait for a writer forever.
    const QString pipe = QDir(temp.path()).filePath(QStringLiteral("pipe.wav"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    CurrentDirectory cwd(QStringLiteral(SORVANE_SOUND_TEST_DATA));

    const std::vector<BadOpen> rows = {
        // The decoders' reasons, in their English: the window words them.
        {"missing file", QStringLiteral("missing.wav"),
         englishReason(DecodeFailure::NotFound)},
        {"text named .wav", QStringLiteral("text.wav"), nullptr},
        {"empty file", QStringLiteral("empty.wav"), englishReason(DecodeFailure::Empty)},
        {"picture named .wav", QStringLiteral("picture.wav"), nullptr},
        {"folder", folder, englishReason(DecodeFailure::NotRegularFile)},
        {"named pipe", pipe, englishReason(DecodeFailure::NotRegularFile)},
        {"device", QStringLiteral("/dev/zero"), englishReason(DecodeFailure::NotRegularFile)},
        {"empty name", QString(), englishReason(DecodeFailure::NoFileName)},
        {"web address", QStringLiteral("http://example.invalid/tone.mp3"), nullptr},
    };
    MediaPlayer player(test::engine());
    for (const BadOpen& row : rows) {
        SCOPED_TRACE(row.label);
        // A sound is playing when the bad open comes.
        ASSERT_NO_THROW(openFile(player, QStringLiteral("tone.wav")));
        player.Play();
        ASSERT_TRUE(startsPlaying(player));

        player.setFileName(utf8(row.name));
        std::string message, name, reason;
        try {
            player.Open();
            ADD_FAILURE() << "Open succeeded";
        } catch (const SoundOpenError& e) {
            message = e.what();
            name = e.fileName();
            reason = e.reason();
        }
        // A pipe or device is refused, not waited on (a wait would hang the test).
        std::string key = "message_" + row.label;
        std::replace(key.begin(), key.end(), ' ', '_');
        RecordProperty(key, message);
        EXPECT_EQ(name, utf8(row.name));
        if (row.reason == nullptr) {
            EXPECT_FALSE(reason.empty()) << message;
        } else {
            EXPECT_EQ(reason, row.reason);
        }

        // The earlier sound stopped and nothing is open: Play has nothing to play.
        EXPECT_FALSE(player.isOpen());
        EXPECT_FALSE(player.isPlaying());
        EXPECT_FALSE(player.watch().isPlaying());
        player.Play();
        EXPECT_FALSE(player.watch().isPlaying());

        // The next LISTEN tries again, and a good file opens as if nothing happened.
        ASSERT_NO_THROW(openFile(player, QStringLiteral("half.wav")));
        EXPECT_TRUE(player.isOpen());
    }
}

TEST(MediaPlayerOpen, ReadsAWebAddressAsALocalPath) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString local = QDir(temp.path()).filePath(QStringLiteral("http:/example.invalid"));
    ASSERT_TRUE(QDir().mkpath(local));
    ASSERT_TRUE(QFile::copy(dataFile(QStringLiteral("tone.wav")),
                            QDir(local).filePath(QStringLiteral("tone.wav"))));
    CurrentDirectory cwd(temp.path());

    MediaPlayer player(test::engine());
    EXPECT_NO_THROW(openFile(player, QStringLiteral("http://example.invalid/tone.wav")));
    EXPECT_TRUE(player.isOpen());
    EXPECT_EQ(questionSoundPath(QStringLiteral("http://example.invalid/tone.wav")),
              QDir(local).filePath(QStringLiteral("tone.wav")));
}

TEST(MediaPlayerOpen, ResolvesABareNameAgainstTheCurrentDirectory) {
    MediaPlayer player(test::engine());
    {
        CurrentDirectory cwd(QStringLiteral(SORVANE_SOUND_TEST_DATA));
        EXPECT_NO_THROW(openFile(player, QStringLiteral("half.wav")));
    }
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    CurrentDirectory cwd(elsewhere.path());
    EXPECT_THROW(openFile(player, QStringLiteral("half.wav")), PlatformError);
}

TEST(MediaPlayerOpen, ASecondOpenStopsTheFirstSound) {
    MediaPlayer player(test::engine());
    openFile(player, dataFile(QStringLiteral("tone.wav")));
    player.Play();
    ASSERT_TRUE(startsPlaying(player, 100));

    openFile(player, dataFile(QStringLiteral("half.wav")));
    EXPECT_TRUE(player.isOpen());
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.watch().positionMs(), 0);
    // Nothing of the first sound carries on: no sink is left feeding it.
    EXPECT_FALSE(player.watch().isPlaying());
    EXPECT_FALSE(player.watch().isAudible());
}

TEST(MediaPlayerPlay, OpenAndPlayAgainRestartsFromTheBeginning) {
    MediaPlayer player(test::engine());
    const QString tone = dataFile(QStringLiteral("tone.wav"));
    openFile(player, tone);
    player.Play();
    ASSERT_TRUE(startsPlaying(player, 400));
    const qint64 before = player.watch().positionMs();

    openFile(player, tone);
    EXPECT_EQ(player.watch().positionMs(), 0);
    player.Play();
    EXPECT_LT(player.watch().positionMs(), before);
    // And it really plays again from there.
    ASSERT_TRUE(startsPlaying(player, 100));
}

TEST(MediaPlayerPlay, PlayAgainWithoutOpenStartsOver) {
    MediaPlayer player(test::engine());
    openFile(player, dataFile(QStringLiteral("half.wav")));
    player.Play();
    ASSERT_TRUE(startsPlaying(player, 200));
    const qint64 before = player.watch().positionMs();
    player.Play();
    EXPECT_LT(player.watch().positionMs(), before);
    ASSERT_TRUE(startsPlaying(player, 100));
    // To its end, after which the player is open and quiet.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !player.isPlaying(); }, testing::kHangBoundMs));
    EXPECT_TRUE(player.isOpen());
}

TEST(MediaPlayerPlay, PlayWithoutAnOpenSoundDoesNothing) {
    MediaPlayer player(test::engine());
    QSignalSpy queued(&player.watch(), &OutputWatch::firstBlockQueued);
    player.Play();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(player.watch().isPlaying());
    // A sound started after it has had its first block queued and told: by then one
    // started by that Play would have been told too.
    MediaPlayer later(test::engine());
    openFile(later, dataFile(QStringLiteral("half.wav")));
    QSignalSpy laterQueued(&later.watch(), &OutputWatch::firstBlockQueued);
    later.Play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !laterQueued.isEmpty(); }, testing::kHangBoundMs));
    EXPECT_TRUE(queued.isEmpty());
}

TEST(MediaPlayerClose, StopsTheSoundAndForgetsIt) {
    MediaPlayer player(test::engine());
    openFile(player, dataFile(QStringLiteral("tone.wav")));
    player.Play();
    ASSERT_TRUE(startsPlaying(player));

    player.Close();
    EXPECT_FALSE(player.isOpen());
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(player.watch().isPlaying());
    // Play after Close has nothing to play.
    player.Play();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(player.watch().isPlaying());
}

}  // namespace
}  // namespace sorvane

namespace sorvane {
namespace {

// Quiz folders made on Windows name their sounds as Windows finds them. A variant found
// that way is the file: when it is broken, Open fails, though another variant would
// play.
struct WindowsNameRow {
    const char* label;
    // Files to lay out in the quiz folder: path there, then the test sound copied to it.
    std::vector<std::pair<QString, QString>> files;
    QString name;
    bool opens;
};

TEST(MediaPlayerWindowsNames, OpenAsWindowsWouldFindThem) {
    const QString tone = QStringLiteral("tone.wav");
    const QString broken = QStringLiteral("text.wav");
    const std::vector<WindowsNameRow> rows = {
        // The lookup's rules are the quiz library's, tested there; this row shows the
        // player uses them.
        {"mixed case and backslash subfolders",
         {{QStringLiteral("Sounds/Unit 1/q1.wav"), tone}},
         QStringLiteral("sounds\\UNIT 1\\Q1.wav"),
         true},
        {"first case variant is broken",
         {{QStringLiteral("Tone.wav"), broken}, {QStringLiteral("tone.wav"), tone}},
         QStringLiteral("TONE.WAV"),
         false},
    };
    for (const WindowsNameRow& row : rows) {
        SCOPED_TRACE(row.label);
        QTemporaryDir quizFolder;
        ASSERT_TRUE(quizFolder.isValid());
        for (const auto& [path, source] : row.files) {
            const QString target = QDir(quizFolder.path()).filePath(path);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
            ASSERT_TRUE(QFile::copy(dataFile(source), target)) << utf8(target);
        }
        CurrentDirectory cwd(quizFolder.path());
        MediaPlayer player(test::engine());
        player.setFileName(utf8(row.name));
        if (row.opens) {
            ASSERT_NO_THROW(player.Open());
            player.Play();
            EXPECT_TRUE(startsPlaying(player)) << "never started";
            // The name stays as the quiz wrote it.
            EXPECT_EQ(player.fileNameQ(), row.name);
        } else {
            try {
                player.Open();
                ADD_FAILURE() << "Open succeeded";
            } catch (const PlatformError& e) {
                EXPECT_NE(std::string(e.what()).find(utf8(row.name)), std::string::npos)
                    << e.what();
            }
            EXPECT_FALSE(player.isOpen());
        }
    }
}

}  // namespace
}  // namespace sorvane

namespace sorvane {
namespace {

TEST(MediaPlayerPost, ACommandRunsOnTheAudioThreadWithTheSoundUnderWay) {
    MediaPlayer player(test::engine());
    openFile(player, dataFile(QStringLiteral("tone-48k-stereo.flac")));
    player.Play();
    ASSERT_TRUE(startsPlaying(player));
    std::atomic<bool> ran{false};
    std::thread::id ranOn;
    AudioFormat format;
    player.postToSound([&](TimeStretcher& stretcher) {
        ranOn = std::this_thread::get_id();
        format = stretcher.format();
        ran = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran.load(); }, testing::kHangBoundMs));
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_EQ(format.sampleRate, 48000);
    EXPECT_EQ(format.channels, 2);

    // Once the sound has gone, a command for it is dropped: commands run in order, so
    // one for the next sound finds the dropped one never ran.
    player.Close();
    std::atomic<bool> ranAfterClose{false};
    player.postToSound([&](TimeStretcher&) { ranAfterClose = true; });
    openFile(player, dataFile(QStringLiteral("tone.wav")));
    player.Play();
    std::atomic<bool> ranForTheNext{false};
    player.postToSound([&](TimeStretcher&) { ranForTheNext = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ranForTheNext.load(); }, testing::kHangBoundMs));
    EXPECT_FALSE(ranAfterClose.load());
}

// The audio thread's one boundary: a command that throws is reported and dropped, and
// the sound, the commands after it and the next sound go on.
TEST(MediaPlayerPost, ACommandThatThrowsIsReportedAndTheSoundGoesOn) {
    MediaPlayer player(test::engine());
    openFile(player, dataFile(QStringLiteral("half.wav")));
    player.Play();
    ASSERT_TRUE(startsPlaying(player));
    ::testing::internal::CaptureStderr();
    player.postToSound([](TimeStretcher&) { throw std::runtime_error("a command gave up"); });
    std::atomic<bool> ranAfter{false};
    player.postToSound([&](TimeStretcher&) { ranAfter = true; });
    const bool after = QTest::qWaitFor([&] { return ranAfter.load(); }, testing::kHangBoundMs);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(after) << "the command after the one that threw never ran";
    EXPECT_NE(said.find("a command gave up"), std::string::npos) << said;
    EXPECT_TRUE(player.isPlaying());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !player.isPlaying(); }, testing::kHangBoundMs));
    player.Play();
    EXPECT_TRUE(startsPlaying(player, 100)) << "the next sound did not play";
}

// A source that throws something other than broken data ends its sound after what was
// written, reported once; the next sound on the same output plays.
TEST(SoundOutputBoundary, ASourceThatThrowsEndsItsSoundAndTheNextPlays) {
    class Throwing : public AudioDecoder {
    public:
        AudioFormat format() const override { return {16000, 1}; }
        std::int64_t frameCount() const override { return -1; }
        std::int64_t read(float* out, std::int64_t maxFrames) override {
            if (at_ >= 1600) throw std::runtime_error("the source gave up");
            const std::int64_t n = std::min<std::int64_t>(maxFrames, 1600 - at_);
            std::fill_n(out, n, 0.0f);
            at_ += n;
            return n;
        }

    private:
        std::int64_t at_ = 0;
    };
    SoundOutput output(test::engine());
    QSignalSpy finished(&output, &SoundOutput::finished);
    ::testing::internal::CaptureStderr();
    output.start(std::make_unique<Throwing>());
    const bool ended = QTest::qWaitFor([&] { return !finished.isEmpty(); }, testing::kHangBoundMs);
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ended) << "the sound never ended";
    EXPECT_NE(said.find("the source gave up"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

    QSignalSpy queued(&output.watch(), &OutputWatch::firstBlockQueued);
    output.start(openPath(dataFile(QStringLiteral("half.wav"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished.size() == 2; }, testing::kHangBoundMs));
    EXPECT_EQ(queued.size(), 1);
}

}  // namespace
}  // namespace sorvane

namespace sorvane {
namespace {

// The speed of the sound under way, as its stretcher has it.
double speedInThePath(MediaPlayer& player) {
    std::atomic<double> speed{-1};
    player.postToSound([&](TimeStretcher& stretcher) { speed = stretcher.speed(); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return speed.load() >= 0; }, testing::kHangBoundMs))
        << "the command did not run: no sound under way";
    return speed.load();
}

TEST(MediaPlayerSpeed, EverySoundHasAStretcherAndAChangeReachesTheSoundUnderWay) {
    MediaPlayer player(test::engine());
    // Long enough to stay under way through every step below.
    openFile(player, dataFile(QStringLiteral("tone-48k-stereo.flac")));
    player.Play();
    ASSERT_TRUE(startsPlaying(player));
    EXPECT_EQ(speedInThePath(player), 1.0);
    // A change while the sound plays reaches it where it stands.
    player.setSpeed(0.6);
    EXPECT_EQ(speedInThePath(player), 0.6);
    player.setSpeed(1.0);
    EXPECT_EQ(speedInThePath(player), 1.0);
    // The next sound starts at the speed set.
    player.setSpeed(0.75);
    player.Play();
    EXPECT_EQ(speedInThePath(player), 0.75);
}

TEST(MediaPlayerSpeed, ASpeedOutOfRangeIsRefusedAndChangesNothing) {
    MediaPlayer player(test::engine());
    player.setSpeed(0.5);
    for (const double speed : {0.0, -0.5, 4.5, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(speed);
        EXPECT_THROW(player.setSpeed(speed), std::invalid_argument);
        EXPECT_EQ(player.speed(), 0.5);
    }
}

}  // namespace
}  // namespace sorvane
