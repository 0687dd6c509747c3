// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up loads only what a WAV needs: no FFmpeg library (the decoder module for other
// containers is loaded on first need) and no GStreamer; nor libpulse and the libraries
// it brings, which come with the first sound. Run in a process of its own, so no
// earlier test can have loaded them.

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "AppTestSupport.h"
#include "sound/MediaPlayer.h"

namespace sorvane::test {
namespace {

// The libraries of `wanted` found in this process's memory map.
QStringList loadedLibraries(const QStringList& wanted) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return {QStringLiteral("(no /proc/self/maps)")};
    const QString text = QString::fromUtf8(maps.readAll());
    QStringList found;
    for (const QString& name : wanted) {
        if (text.contains(name)) found << name;
    }
    return found;
}

// Whether a thread of this process is called `name`.
bool hasThread(const QString& name) {
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name.toUtf8())
            return true;
    }
    return false;
}

const QStringList kHeavy = {QStringLiteral("/libavformat"), QStringLiteral("/libavcodec"),
                            QStringLiteral("/libavutil"), QStringLiteral("/libswresample"),
                            QStringLiteral("/libgst")};

const QStringList kPulse = {QStringLiteral("/libpulse.so"), QStringLiteral("/libpulsecommon")};

class LazyModuleSoundTest : public WindowTest {
protected:
    unsigned jobs() const override { return kAloneJob; }
};

TEST_F(LazyModuleSoundTest, StartUpLoadsNoSoundLibraryAndWavSoundsNoFfmpegOrGstreamer) {
    ASSERT_TRUE(loadedLibraries({QStringLiteral("/libQt6Core")}).size() == 1)
        << "the memory map cannot be read";
    auto window = makeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(loadedLibraries(kHeavy), QStringList{});
    // Nor does it talk to the sound server: the audio thread that would starts with the
    // first sound, and libpulse with it.
    EXPECT_FALSE(hasThread(QStringLiteral("sorvane-audio")));
    EXPECT_EQ(loadedLibraries(kPulse), QStringList{});

    // A WAV question sound and a WAV feedback sound need none of them either.
    choose(testData(QStringLiteral("quiz.txt")));
    QTest::mouseClick(window->BtHiraku, Qt::LeftButton);
    QTest::mouseClick(window->BtNext, Qt::LeftButton);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(window->MediaPlayer1->isPlaying());
    // (The thread names itself once it runs.)
    EXPECT_TRUE(QTest::qWaitFor([] { return hasThread(QStringLiteral("sorvane-audio")); }));
    EXPECT_EQ(loadedLibraries(kPulse), kPulse);
    window->BitBtn1->click();
    EXPECT_EQ(loadedLibraries(kHeavy), QStringList{});
}

}  // namespace
}  // namespace sorvane::test
