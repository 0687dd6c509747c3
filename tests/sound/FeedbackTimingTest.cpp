// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Feedback sounds played through the sound server and timed: a blocking play lasts as
// long as its sound, and user input waits behind it. Run alone (sound-timing).

#include "sound/FeedbackPlayer.h"

#include <gtest/gtest.h>

#include <qpa/qwindowsysteminterface.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "SoundTestSupport.h"
#include "sound/SoundOutput.h"

namespace sorvane {
namespace {

// The feedback tests' helpers (folders, fixtures, a timed play) are SoundTestSupport.h's.
using namespace test;

TEST(FeedbackTiming, BlocksUntilTheSoundHasPlayed) {
    FeedbackPlayer player(test::engine(), QStringLiteral(SORVANE_SOUND_TEST_DATA));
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
    }
}

TEST(FeedbackTiming, ShippedSoundsPlayToTheirEnd) {
    struct Row {
        const char* name;
        qint64 lengthMs;
    };
    // The lengths scripts/make-feedback-sounds writes.
    const Row rows[] = {{"seikai.wav", 700}, {"gotou.wav", 550}};
    FeedbackPlayer player(test::engine(), shippedSounds());
    QTemporaryDir emptyCwd;
    ASSERT_TRUE(emptyCwd.isValid());
    CurrentDirectory cwd(emptyCwd.path());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Timed t = playTimed(player, QString::fromLatin1(row.name));
        ASSERT_EQ(t.started.size(), 1);
        EXPECT_GE(t.elapsedMs, row.lengthMs - 50);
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

    FeedbackPlayer player(test::engine(), QStringLiteral(SORVANE_SOUND_TEST_DATA));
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

}  // namespace
}  // namespace sorvane
