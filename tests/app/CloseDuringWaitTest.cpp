// Closing the window while a feedback sound holds the answer's handler: input queued
// behind the sound is ignored once the window has closed, and input still queued when
// the window goes is dropped with it.

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

#include "AppTestSupport.h"
#include "run/QuizRun.h"
#include "sound/MediaPlayer.h"

namespace sorvane::test {
namespace {

// The answer plays a real feedback sound.
class CloseDuringWaitSoundTest : public WindowTest {
protected:
    unsigned jobs() const override { return kSoundJob; }
};

// Records what the window showed at the moment it was told to close, and whether an
// answer's handler (and so its feedback sound) was still running then.
class CloseWatcher : public QObject {
public:
    explicit CloseWatcher(TForm1& window, const bool& answering)
        : window_(window), answering_(answering) {
        window.installEventFilter(this);
    }
    bool closed = false;
    bool closedWhileAnswering = false;
    Snapshot atClose;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Close && !closed) {
            closed = true;
            closedWhileAnswering = answering_;
            atClose = snapshotOf(window_);
        }
        return false;
    }

private:
    TForm1& window_;
    const bool& answering_;
};

struct CloseRow {
    const char* name;
    // Arranges for the window to close, and for a click to follow, once the answer's
    // handler is under way.
    std::function<void(TForm1&)> arrange;
};

TEST_F(CloseDuringWaitSoundTest, InputQueuedBehindAFeedbackSoundIsIgnored) {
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

        bool answering = false;
        CloseWatcher watcher(*window, answering);
        row.arrange(*window);
        answering = true;
        QTest::mouseClick(right, Qt::LeftButton);
        answering = false;
        ASSERT_TRUE(deliverPostedEvents());

        ASSERT_TRUE(watcher.closed);
        // The close landed inside the answer's feedback sound.
        EXPECT_TRUE(watcher.closedWhileAnswering);
        EXPECT_TRUE(window->isHidden());
        EXPECT_TRUE(window->run().isClosed());
        EXPECT_FALSE(window->MediaPlayer1->isPlaying());
        // Nothing moved after the close, except that closing released the lines.
        Snapshot expected = watcher.atClose;
        expected.lineCount = 0;
        EXPECT_EQ(snapshotOf(*window), expected);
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
