// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AppTestSupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "app/CaptionPanel.h"
#include "run/QuizRun.h"
#include "sound/AudioEngine.h"

namespace sorvane::test {

namespace {
// The function-local static is built on first call, and the returned reference lets setTestHome
// assign through it while testHome reads the same string.
QString& home() {
    static QString path;
    return path;
}
}  // namespace

// An empty name gives the folder itself with no trailing slash, which is what the makeWindow
// default argument relies on.
QString testData(const QString& name) {
    const QString folder = QStringLiteral(SORVANE_APP_TEST_DATA);
    return name.isEmpty() ? folder : folder + QLatin1Char('/') + name;
}

void setTestHome(const QString& path) { home() = path; }

namespace {
// Holds a borrowed pointer, null until setAudioEngine runs; audioEngine dereferences it unchecked,
// so that call must come first and the engine must outlive its users.
AudioEngine*& engine() {
    static AudioEngine* made = nullptr;
    return made;
}
}  // namespace

void setAudioEngine(AudioEngine& made) { engine() = &made; }

AudioEngine& audioEngine() { return *engine(); }

QString joined(const QStringList& list) { return list.join(QLatin1Char('\n')); }

// True only if the file opened and every byte was accepted; old content is truncated, and the file
// closes on return.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

QPushButton* buttonCarrying(TForm1& window, const QString& caption) {
    if (window.BitBtn1->text() == caption) return window.BitBtn1;
    if (window.BitBtn2->text() == caption) return window.BitBtn2;
    return nullptr;
}

bool deliverPostedEvents() {
    // Shared with the queued lambda, which could still run after a timed-out wait has returned; a
    // captured local would dangle by then.
    const auto reached = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [reached] { *reached = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([reached] { return *reached; });
}

// GoogleTest calls this when a comparison fails. The memo is cut to 80 characters here but
// compared whole, so two unequal snapshots can print alike.
void PrintTo(const Snapshot& s, std::ostream* out) {
    *out << "{title \"" << s.title.toStdString() << "\", Lmonsu \"" << s.lmonsu.toStdString()
         << "\", LCount \"" << s.lcount.toStdString() << "\", LSei \"" << s.lsei.toStdString()
         << "\", memo \"" << s.memo.left(80).toStdString() << "\", Label2 \""
         << s.label2.toStdString() << "\", folder \"" << s.folder.toStdString() << "\", Position "
         << s.position << ", QuestionNumber " << s.questionNumber << ", CorrectCount "
         << s.correctCount << ", QuestionTotal " << s.questionTotal << ", lines " << s.lineCount
         << "}";
}

Snapshot snapshotOf(TForm1& window) {
    const QuizRun& run = window.run();
    // Filled by position, so this order must match the field order of Snapshot.
    return {window.windowTitle(),
            window.Lmonsu->text(),
            window.LCount->text(),
            window.LSei->text(),
            window.Label1->toPlainText(),
            window.Label2->text(),
            QDir::currentPath(),
            run.Position,
            run.QuestionNumber,
            run.CorrectCount,
            run.QuestionTotal,
            run.Lines.Count()};
}
QString testHome() { return home(); }

void WindowTest::SetUp() {
    // Saved before any skip, because TearDown runs for skipped tests too and restores this path.
    savedDirectory_ = QDir::currentPath();
    bool named = false;
    const unsigned job = qEnvironmentVariableIntValue("SORVANE_TEST_JOB", &named);
    // The jobs are bits: a fixture returning 2 is skipped under job 1 (2 & 1 is 0) and runs under
    // job 2. An unset or non-numeric variable skips nothing.
    if (named && (jobs() & job) == 0) GTEST_SKIP() << "runs in another ctest job";
}

void WindowTest::TearDown() { QDir::setCurrent(savedDirectory_); }

std::unique_ptr<TForm1> WindowTest::makeWindow(const QString& dataFolder) {
    // Both callbacks capture the fixture, so the window must not outlive it.
    return std::make_unique<TForm1>(
        audioEngine(),
        [this](const QString& message) {
            // Recorded first, so onError already finds the message in errors.
            errors << message;
            if (onError) onError(message);
        },
        [this] {
            ++chooserCalls;
            // The choice is not cleared, so later OPENs get the same path until choose is called
            // again.
            return nextChoice_;
        },
        dataFolder);
}

void showAboutPanelOnce(TForm1& window) {
    window.website1->trigger();
    ASSERT_NE(window.SpeedButton1, nullptr);
    window.SpeedButton1->click();
    ASSERT_TRUE(window.Panel2->isHidden());
}

std::unique_ptr<TForm1> WindowTest::makeActiveWindow(const QString& dataFolder) {
    auto window = makeWindow(dataFolder);
    window->show();
    window->activateWindow();
    // A non-fatal check, since ASSERT macros cannot be used in a function that returns a value.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get())) << "the window never became active";
    return window;
}

std::unique_ptr<TForm1> WindowTest::openSampleQuiz() {
    auto window = makeWindow();
    window->show();
    // Must precede the click, which asks the chooser for its path.
    choose(testData(QStringLiteral("quiz.txt")));
    QTest::mouseClick(window->BtHiraku, Qt::LeftButton);
    EXPECT_TRUE(errors.isEmpty()) << joined(errors).toStdString();
    return window;
}

}  // namespace sorvane::test
