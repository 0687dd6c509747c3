// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include "app/TForm1.h"

class QPushButton;

namespace sorvane {
class AudioEngine;
}

namespace sorvane::test {

// A file of tests/app/data.
QString testData(const QString& name);
void setTestHome(const QString& path);
// The test program's sound engine, made by its main before any test; every window gets it.
void setAudioEngine(AudioEngine& engine);
AudioEngine& audioEngine();
QString testHome();

QString joined(const QStringList& list);
bool writeFile(const QString& path, const QByteArray& bytes);
// The answer button whose caption is `caption`, or nothing.
QPushButton* buttonCarrying(TForm1& window, const QString& caption);
// The about panel is built on its first show: shows it as "web site" does and closes it
// as "close" does, leaving it built and hidden and the focus where it was.
void showAboutPanelOnce(TForm1& window);
// Delivers everything posted so far: returns once a call queued behind it has run (false
// only if it never did, which the event loop would have to hang for).
bool deliverPostedEvents();

// What the learner sees of a run, and where the process stands.
struct Snapshot {
    QString title, lmonsu, lcount, lsei, memo, label2, folder;
    int position = 0, questionNumber = 0, correctCount = 0, questionTotal = 0, lineCount = 0;

    bool operator==(const Snapshot&) const = default;
};
void PrintTo(const Snapshot& s, std::ostream* out);
Snapshot snapshotOf(TForm1& window);

// The ctest jobs the window tests are split into, each with its own environment (see
// tests/app/CMakeLists.txt, which names the job in SORVANE_TEST_JOB). A fixture says which
// jobs its tests belong to, so a test's name never decides where it runs. Run by hand,
// with no job named, the program runs every test.
enum TestJob : unsigned {
    kWindowJob = 1,       // no sound file is played
    kSoundJob = 2,        // real sound files, a sound server if there is one
    kNoServerJob = 4,     // the same again where no sound server can be found
    kAloneJob = 8,        // needs a process where nothing else has run
    kServerLossJob = 16,  // takes the sound server away and brings it back: run alone
    kBigJob = 32,         // files of hundreds of megabytes
};

// Builds windows the way the program does, but with errors recorded instead of shown,
// a scripted file chooser, and tests/app/data as the data folder. Puts the current
// directory back after each test, since OPEN moves it.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The jobs this fixture's tests run in.
    virtual unsigned jobs() const { return kWindowJob; }

    std::unique_ptr<TForm1> makeWindow(const QString& dataFolder = testData({}));
    // Shown and active, so that window keys reach it.
    std::unique_ptr<TForm1> makeActiveWindow(const QString& dataFolder = testData({}));
    // A window shown, with tests/app/data/quiz.txt opened and no error reported.
    std::unique_ptr<TForm1> openSampleQuiz();
    // The next OPEN picks this path (nothing: cancels).
    void choose(std::optional<QString> path) { nextChoice_ = std::move(path); }

    QStringList errors;
    int chooserCalls = 0;  // how often OPEN asked for a file
    // Called with each error as it is recorded, when set.
    std::function<void(const QString& message)> onError;

private:
    QString savedDirectory_;
    std::optional<QString> nextChoice_;
};

// A WindowTest with a fresh folder for the files a test makes.
class ScratchWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(scratch_.isValid());
    }
    QString scratch(const QString& name) const { return scratch_.filePath(name); }

private:
    QTemporaryDir scratch_;
};

}  // namespace sorvane::test
