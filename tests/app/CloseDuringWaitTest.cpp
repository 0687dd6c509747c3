// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Closing the window while a feedback sound holds the answer's handler: the window
// closes once that handler has returned, nothing is shown or played after it, and no
// handler runs after the close, whatever input was queued.

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

#include "AppTestSupport.h"
#include "run/QuizRun.h"
#include "sound/FeedbackPlayer.h"
#include "sound/MediaPlayer.h"
#include "sound/SoundOutput.h"

namespace sorvane::test {
namespace {

// The answer plays a real feedback sound.
class CloseDuringWaitSoundTest : public WindowTest {
protected:
    unsigned jobs() const override { return kSoundJob; }
};

// Records when the window was asked to close (and whether the answer's handler was
// running then), and what it showed when it really closed (hid).
class CloseWatcher : public QObject {
public:
    explicit CloseWatcher(TForm1& window, const bool& answering)
        : window_(window), answering_(answering) {
        window.installEventFilter(this);
    }
    bool asked = false;
    bool askedWhileAnswering = false;
    Snapshot whenAsked;
    bool hidden = false;
    Snapshot whenHidden;
    int chooserCallsWhenHidden = 0;
    const int* chooserCalls = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_) return false;
        if (event->type() == QEvent::Close && !asked) {
            asked = true;
            askedWhileAnswering = answering_;
            whenAsked = snapshotOf(window_);
        } else if (event->type() == QEvent::Hide && !hidden) {
            hidden = true;
            whenHidden = snapshotOf(window_);
            chooserCallsWhenHidden = *chooserCalls;
        }
        return false;
    }

private:
    TForm1& window_;
    const bool& answering_;
};

struct CloseRow {
    const char* name;
    // Arranges for the window to be asked to close, and for input to follow, once the
    // answer's handler is under way.
    std::function<void(TForm1&)> arrange;
};

TEST_F(CloseDuringWaitSoundTest, TheWindowClosesWhenTheHandlerHasReturned) {
    const auto postClick = [](QWidget* target) {
        const QPointF centre = QRectF(target->rect()).center();
        QCoreApplication::postEvent(
            target, new QMouseEvent(QEvent::MouseButtonPress, centre, target->mapToGlobal(centre),
                                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(
            target, new QMouseEvent(QEvent::MouseButtonRelease, centre, target->mapToGlobal(centre),
                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    };
    const CloseRow rows[] = {
        {"close event and clicks posted before the answer",
         [&](TForm1& w) {
             // As the close box does it: to the platform window.
             w.winId();
             QCoreApplication::postEvent(w.windowHandle(), new QCloseEvent);
             postClick(w.BtNext);
             QMetaObject::invokeMethod(w.BitBtn2, "click", Qt::QueuedConnection);
             QMetaObject::invokeMethod(w.BtHiraku, "click", Qt::QueuedConnection);
         }},
        {"Close button pressed by a timer inside the wait",
         [&](TForm1& w) {
             QTimer::singleShot(0, w.BitBtn3, [&w, postClick] {
                 QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
                 postClick(w.BtNext);
                 QMetaObject::invokeMethod(w.BitBtn1, "click", Qt::QueuedConnection);
                 QMetaObject::invokeMethod(w.BtHiraku, "click", Qt::QueuedConnection);
             });
         }},
    };
    for (const CloseRow& row : rows) {
        SCOPED_TRACE(row.name);
        errors.clear();
        auto window = openSampleQuiz();
        QTest::mouseClick(window->BtNext, Qt::LeftButton);
        ASSERT_TRUE(errors.isEmpty()) << joined(errors).toStdString();
        QPushButton* right = buttonCarrying(*window, QStringLiteral("a newspaper"));
        ASSERT_NE(right, nullptr);
        FeedbackPlayer* feedback = &window->feedbackPlayer();
        ASSERT_NE(feedback, nullptr);
        QSignalSpy played(&feedback->watch(), &OutputWatch::started);

        bool answering = false;
        CloseWatcher watcher(*window, answering);
        watcher.chooserCalls = &chooserCalls;
        row.arrange(*window);
        answering = true;
        QTest::mouseClick(right, Qt::LeftButton);
        answering = false;
        ASSERT_TRUE(deliverPostedEvents());

        // Asked inside the answer's feedback sound, while the verdict was up and the
        // answer not yet counted.
        ASSERT_TRUE(watcher.asked);
        EXPECT_TRUE(watcher.askedWhileAnswering);
        EXPECT_EQ(watcher.whenAsked.label2, QString::fromUtf8("正解"));
        EXPECT_EQ(watcher.whenAsked.correctCount, 0);
        EXPECT_EQ(played.count(), 1);

        // Closed once the handler had finished: the answer counted and auto-advance
        // showed the next question; then the lines were released.
        ASSERT_TRUE(watcher.hidden);
        EXPECT_TRUE(window->isHidden());
        EXPECT_EQ(watcher.whenHidden.correctCount, 1);
        EXPECT_EQ(watcher.whenHidden.questionNumber, 2);
        EXPECT_EQ(window->run().Lines.Count(), 0);

        // Nothing shown, played or asked for after that: the queued clicks and OPEN
        // reached no handler.
        Snapshot expected = watcher.whenHidden;
        expected.lineCount = 0;
        EXPECT_EQ(snapshotOf(*window), expected);
        EXPECT_FALSE(window->MediaPlayer1->isPlaying());
        EXPECT_EQ(played.count(), 1);
        EXPECT_EQ(chooserCalls, watcher.chooserCallsWhenHidden);
        EXPECT_TRUE(errors.isEmpty()) << joined(errors).toStdString();

        // More input still queued for the window when it is destroyed is dropped with it.
        QPointer<QPushButton> next = window->BtNext;
        postClick(window->BtNext);
        QMetaObject::invokeMethod(window->BtKiku, "click", Qt::QueuedConnection);
        window.reset();
        EXPECT_TRUE(next.isNull());
        EXPECT_TRUE(deliverPostedEvents());
    }
}

}  // namespace
}  // namespace sorvane::test
