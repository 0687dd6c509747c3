// Whole passes through a small quiz with real sound files: a choice answer by click,
// a typed answer key by key, one committed by an input method, and closing the window
// while a question sound plays.

#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>

#include "AppTestSupport.h"
#include "run/QuizRun.h"
#include "sound/MediaPlayer.h"

namespace sorvane::test {
namespace {

constexpr int kSoundWaitMs = 5000;  // generous: only a bound against hanging

class EndToEndSoundTest : public WindowTest {
protected:
    std::unique_ptr<TForm1> openQuiz() {
        auto window = makeWindow();
        window->show();
        choose(testData(QStringLiteral("quiz.txt")));
        QTest::mouseClick(window->BtHiraku, Qt::LeftButton);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        return window;
    }
};

TEST_F(EndToEndSoundTest, ClickTypeAndComposeThroughAWholeQuiz) {
    auto window = openQuiz();

    QTest::mouseClick(window->BtNext, Qt::LeftButton);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(window->LCount->text(), QString::fromUtf8("  第 1 問"));
    EXPECT_EQ(window->Label1->toPlainText(), QStringLiteral("What did the man buy?\n"));
    EXPECT_EQ(window->Label2->text(), QStringLiteral("oo"));
    EXPECT_TRUE(window->MediaPlayer1->fileNameQ().endsWith(QStringLiteral("q1.wav")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->MediaPlayer1->isPlaying(); }, kSoundWaitMs));

    // Choice: click whichever button carries the right answer.
    QPushButton* right = window->BitBtn1->text() == QStringLiteral("a newspaper") ? window->BitBtn1
                                                                                  : window->BitBtn2;
    ASSERT_EQ(right->text(), QStringLiteral("a newspaper"));
    QTest::mouseClick(right, Qt::LeftButton);
    // Auto-advance went on to question 2, typed.
    EXPECT_EQ(window->LSei->text(), QString::fromUtf8("正解 1 問"));
    EXPECT_EQ(window->LCount->text(), QString::fromUtf8("  第 2 問"));
    ASSERT_FALSE(window->Edit1->isHidden());
    EXPECT_EQ(window->focusWidget(), window->Edit1);

    QTest::keyClicks(window->Edit1, QStringLiteral("gree"));
    EXPECT_EQ(window->Label2->text(), QString::fromUtf8("残念"));
    EXPECT_EQ(window->LCount->text(), QString::fromUtf8("  第 2 問"));
    QTest::keyClicks(window->Edit1, QStringLiteral("n"));
    EXPECT_EQ(window->LSei->text(), QString::fromUtf8("正解 2 問"));
    EXPECT_EQ(window->LCount->text(), QString::fromUtf8("  第 3 問"));
    EXPECT_EQ(window->Edit1->text(), QString());

    // Question 3 is answered in Japanese, committed by an input method in one go.
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("みどり"));
    QCoreApplication::sendEvent(window->Edit1, &commit);

    EXPECT_EQ(window->Label1->toPlainText(), QString::fromUtf8("終了  正解率 100 ％"));
    EXPECT_EQ(window->Label2->text(), QStringLiteral("ooo"));
    EXPECT_EQ(window->LSei->text(), QString::fromUtf8("正解 3 問"));
    EXPECT_FALSE(window->BtKiku->isEnabled());
    EXPECT_TRUE(window->Edit1->isHidden());
    EXPECT_EQ(window->focusWidget(), window->BtNext);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(EndToEndSoundTest, ClosingStopsTheQuestionSoundAndIgnoresLaterInput) {
    struct Row {
        const char* name;
        std::function<void(TForm1&)> close;
    };
    const Row rows[] = {
        {"close box", [](TForm1& w) { w.close(); }},
        {"Close button", [](TForm1& w) { QTest::mouseClick(w.BitBtn3, Qt::LeftButton); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto window = openQuiz();
        QTest::mouseClick(window->BtNext, Qt::LeftButton);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return window->MediaPlayer1->isPlaying(); }, kSoundWaitMs));

        // Input already queued when the window closes arrives afterwards.
        QMetaObject::invokeMethod(window->BitBtn1, "click", Qt::QueuedConnection);
        QMetaObject::invokeMethod(window->BtNext, "click", Qt::QueuedConnection);
        row.close(*window);
        EXPECT_TRUE(window->isHidden());
        EXPECT_TRUE(window->run().isClosed());
        EXPECT_FALSE(window->MediaPlayer1->isPlaying());
        QTest::qWait(50);

        EXPECT_EQ(window->Label2->text(), QStringLiteral("oo"));
        EXPECT_EQ(window->LCount->text(), QString::fromUtf8("  第 1 問"));
        EXPECT_EQ(window->run().CorrectCount, 0);
        EXPECT_FALSE(window->MediaPlayer1->isPlaying());
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(EndToEndSoundTest, AQuestionSoundThatCannotBeOpenedIsReportedAndTheRunGoesOn) {
    auto window = openQuiz();
    // At the introduction LISTEN hands the title to the player, which cannot open it;
    // LISTEN is enabled there only in the middle of a run, so step in and jump back.
    QTest::mouseClick(window->BtNext, Qt::LeftButton);
    ASSERT_TRUE(errors.isEmpty());
    window->number1->trigger();
    QTest::keyClicks(window->Edit2, QStringLiteral("0"));
    QTest::mouseClick(window->SpeedButton2, Qt::LeftButton);
    QTest::mouseClick(window->BtKiku, Qt::LeftButton);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QStringLiteral("Unit 3"))) << errors.first().toStdString();
    // The window is still alive and answers.
    QTest::mouseClick(window->BtNext, Qt::LeftButton);
    EXPECT_EQ(window->LCount->text(), QString::fromUtf8("  第 2 問"));
    EXPECT_EQ(errors.size(), 1);
}

}  // namespace
}  // namespace sorvane::test
