// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the window tells a screen reader of its own accord, beyond the focus: each answer's
// verdict once, never the verdict of NEXT's own emptying of the box; the question's text
// once its sound has ended; and why RETRY MISSED's key did nothing.

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/Accessibility.h"
#include "sound/MediaPlayer.h"
#include "support/testing/HangBound.h"

namespace sorvane::test {
namespace {

struct Said {
    QString control;  // the control it was said for
    QString text;
};

// The window says a text by showing a notification object named with it
// (app/Accessibility.cpp); the screen reader's bridge hears of each showing.
class Listener : public QObject {
public:
    explicit Listener(std::vector<Said>& heard) : heard_(heard) {}

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            const QVariant forControl = object->property("sorvaneNoticeFor");
            if (forControl.isValid())
                heard_.push_back({forControl.value<QObject*>()->objectName(),
                                  static_cast<QWidget*>(object)->accessibleName()});
        }
        return false;
    }

private:
    std::vector<Said>& heard_;
};

class AnnouncementTest : public WindowTest {
protected:
    unsigned jobs() const override { return kSoundJob; }

    void SetUp() override {
        WindowTest::SetUp();
        qApp->installEventFilter(&listener_);
    }
    void TearDown() override {
        qApp->removeEventFilter(&listener_);
        WindowTest::TearDown();
    }

    // What was said for `control` from the `from`-th saying on, as UTF-8 so that a failure
    // shows it.
    std::vector<std::string> saidFor(const char* control, std::size_t from = 0) const {
        std::vector<std::string> texts;
        for (std::size_t i = from; i < said.size(); ++i)
            if (said[i].control == QLatin1String(control))
                texts.push_back(said[i].text.toStdString());
        return texts;
    }
    static void waitForQuiet(TForm1& window) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.MediaPlayer1->isPlaying(); },
                                    testing::kHangBoundMs))
            << "the question sound never ended";
        // The end reaches the window as a queued event.
        EXPECT_TRUE(deliverPostedEvents());
    }

    std::vector<Said> said;

private:
    Listener listener_{said};
};

const std::string kCorrect = "正解 / Correct";
const std::string kWrong = "残念 / Wrong";

// One answer, one verdict said: the learner's, however the answer was given, and never the
// verdict of NEXT's emptying of the box that follows it (in the same handler under
// auto-advance, or when the learner presses NEXT).
TEST_F(AnnouncementTest, EachAnswerSaysItsVerdictOnce) {
    enum class How { RightButton, WrongButton, TypedKeyByKey, TypedAtOnce, TypedWrong };
    struct Row {
        const char* name;
        How how;
        bool autoAdvance;
        bool secondRound;  // answered in a round of the questions missed
        std::vector<std::string> verdicts;
    };
    const Row rows[] = {
        {"right button, auto-advance", How::RightButton, true, false, {kCorrect}},
        {"wrong button, auto-advance", How::WrongButton, true, false, {kWrong}},
        {"right button, then NEXT", How::RightButton, false, false, {kCorrect}},
        // Each key is judged: the first letter makes the verdict "wrong", the last right.
        {"typed key by key, auto-advance", How::TypedKeyByKey, true, false, {kWrong, kCorrect}},
        {"typed key by key, then NEXT", How::TypedKeyByKey, false, false, {kWrong, kCorrect}},
        // As an input method commits a word.
        {"typed at once, auto-advance", How::TypedAtOnce, true, false, {kCorrect}},
        {"typed at once, then NEXT", How::TypedAtOnce, false, false, {kCorrect}},
        {"typed wrong, then NEXT", How::TypedWrong, false, false, {kWrong}},
        {"typed at once in a second round, auto-advance", How::TypedAtOnce, true, true, {kCorrect}},
        {"right button in a second round, then NEXT", How::RightButton, false, true, {kCorrect}},
    };
    const bool typed[] = {false, false, true, true, true};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto window = openSampleQuiz();
        const auto next = [&] { QTest::mouseClick(window->BtNext, Qt::LeftButton); };
        if (row.secondRound) {
            // A run that missed every question, then the round of the missed ones.
            for (int i = 0; i < 4; ++i) next();
            window->RetryMissed1->trigger();
        }
        if (!row.autoAdvance) window->MODE1->trigger();
        next();                                        // the choice question
        if (typed[static_cast<int>(row.how)]) next();  // the typed one
        ASSERT_TRUE(errors.isEmpty()) << joined(errors).toStdString();

        const std::size_t from = said.size();
        switch (row.how) {
            case How::RightButton:
            case How::WrongButton: {
                const bool right = row.how == How::RightButton;
                QPushButton* button = buttonCarrying(
                    *window, QString::fromLatin1(right ? "a newspaper" : "a magazine"));
                ASSERT_NE(button, nullptr);
                QTest::mouseClick(button, Qt::LeftButton);
                break;
            }
            case How::TypedKeyByKey:
                QTest::keyClicks(window->Edit1, QStringLiteral("green"));
                break;
            case How::TypedAtOnce:
                window->Edit1->setText(QStringLiteral("green"));
                break;
            case How::TypedWrong:
                QTest::keyClicks(window->Edit1, QStringLiteral("blue"));
                break;
        }
        if (!row.autoAdvance) next();
        EXPECT_EQ(saidFor("Label2", from), row.verdicts);
        EXPECT_TRUE(errors.isEmpty()) << joined(errors).toStdString();
    }
}

// The question's text is said once its sound has ended, not over it; LISTEN replays the
// sound and says nothing; a question shown without a sound is said at once.
TEST_F(AnnouncementTest, TheQuestionIsSaidWhenItsSoundHasEnded) {
    auto window = openSampleQuiz();
    const std::size_t beforeNext = said.size();
    QTest::mouseClick(window->BtNext, Qt::LeftButton);  // q1.wav: 3 s
    ASSERT_TRUE(window->MediaPlayer1->isPlaying());
    QElapsedTimer watchdog;
    watchdog.start();
    while (window->MediaPlayer1->isPlaying() && !watchdog.hasExpired(testing::kHangBoundMs)) {
        ASSERT_EQ(saidFor("Label1", beforeNext), std::vector<std::string>())
            << "said while its sound plays";
        QTest::qWait(20);
    }
    EXPECT_FALSE(window->MediaPlayer1->isPlaying()) << "the question sound never ended";
    EXPECT_EQ(saidFor("Label1", beforeNext), std::vector<std::string>{"What did the man buy?"});

    const std::size_t beforeListen = said.size();
    QTest::mouseClick(window->BtKiku, Qt::LeftButton);
    ASSERT_TRUE(window->MediaPlayer1->isPlaying());
    waitForQuiet(*window);
    EXPECT_EQ(saidFor("Label1", beforeListen), std::vector<std::string>())
        << "LISTEN said something";

    // A jump plays nothing: the question is said as soon as it is shown.
    const std::size_t beforeJump = said.size();
    window->number1->trigger();
    window->Edit2->setText(QStringLiteral("2"));
    QTest::mouseClick(window->SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(saidFor("Label1", beforeJump), std::vector<std::string>{"Write the missing word."});
    EXPECT_TRUE(errors.isEmpty()) << joined(errors).toStdString();
}

// RETRY MISSED's key with nothing to retry says so; with misses it starts the round.
TEST_F(AnnouncementTest, RetryMissedKeyWithNothingMissedSaysSo) {
    auto window = makeActiveWindow();
    const auto retry = [&] {
        QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    };
    const std::vector<std::string> nothing{nothingToRetryText().toStdString()};

    retry();  // before any file
    EXPECT_EQ(saidFor("Form1"), nothing);

    choose(testData(QStringLiteral("quiz.txt")));
    QTest::mouseClick(window->BtHiraku, Qt::LeftButton);
    std::size_t from = said.size();
    retry();  // a run under way: nothing offered yet
    EXPECT_EQ(saidFor("Form1", from), nothing);

    for (int i = 0; i < 4; ++i) QTest::mouseClick(window->BtNext, Qt::LeftButton);
    from = said.size();
    retry();  // every question missed: the round starts, nothing to excuse
    EXPECT_TRUE(window->run().SecondRound);
    EXPECT_EQ(saidFor("Form1", from), std::vector<std::string>());
    EXPECT_TRUE(errors.isEmpty()) << joined(errors).toStdString();
}

}  // namespace
}  // namespace sorvane::test
