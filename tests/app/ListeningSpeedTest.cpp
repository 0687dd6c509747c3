// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The listening speed from the window: the two keys step it wherever the focus is and
// whether the menu is available or not, and stop at either end; the SPEED submenu has
// one checked item; LISTEN shows a speed other than 1.0 and looks as designed at 1.0;
// a screen reader is told of each change.

#include <QAccessible>
#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include "AppTestSupport.h"
#include "QueuedKeys.h"
#include "app/DesignFont.h"
#include "controls/URLLabel.h"
#include "run/QuizRun.h"
#include "sound/MediaPlayer.h"
#include "support/testing/HangBound.h"

namespace sorvane::test {
namespace {

// The items as the learner is told them, written out rather than read from the window.
struct Item {
    const char* name;
    const char* caption;
    double speed;
};
const Item kItems[] = {{"Speed100", "×1.0", 1.0},
                       {"Speed90", "×0.9", 0.9},
                       {"Speed75", "×0.75", 0.75},
                       {"Speed60", "×0.6", 0.6},
                       {"Speed50", "×0.5", 0.5}};

QList<QAction*> speedItems(TForm1& window) {
    return window.SPEED1 && window.SPEED1->menu() ? window.SPEED1->menu()->actions()
                                                  : QList<QAction*>();
}

// The one checked item's speed; 0 when none or several are checked.
double checkedSpeed(TForm1& window) {
    double found = 0;
    int checked = 0;
    const QList<QAction*> items = speedItems(window);
    for (qsizetype i = 0; i < items.size() && i < qsizetype(std::size(kItems)); ++i) {
        if (items[i]->isChecked()) {
            ++checked;
            found = kItems[i].speed;
        }
    }
    return checked == 1 ? found : 0;
}

// What the window's notification object for `control` says now; empty when none is shown.
QString noticeOf(TForm1& window, QWidget* control) {
    for (QObject* child : window.children()) {
        auto* notice = qobject_cast<QWidget*>(child);
        if (notice && notice->property("sorvaneNoticeFor").value<QObject*>() == control &&
            notice->isVisible())
            return notice->accessibleName();
    }
    return {};
}

using ListeningSpeedTest = WindowTest;

TEST_F(ListeningSpeedTest, KeysStepTheSpeedWhereverTheFocusIsAndStopAtEitherEnd) {
    struct Row {
        double from;
        Qt::Key key;
        double expected;
    };
    const Row rows[] = {
        {1.0, Qt::Key_Down, 0.9},  {1.0, Qt::Key_Up, 1.0},  {0.9, Qt::Key_Down, 0.75},
        {0.75, Qt::Key_Down, 0.6}, {0.75, Qt::Key_Up, 0.9}, {0.6, Qt::Key_Down, 0.5},
        {0.5, Qt::Key_Down, 0.5},  {0.5, Qt::Key_Up, 0.6},
    };
    enum class Focus { Window, TypingBox, Memo, AboutPanel };
    const char* focusNames[] = {"window", "typing box", "memo", "about panel's link"};
    for (const Row& row : rows) {
        for (const Focus focus : {Focus::Window, Focus::TypingBox, Focus::Memo, Focus::AboutPanel}) {
            for (const bool menuAvailable : {false, true}) {
                SCOPED_TRACE(QStringLiteral("from %1, Ctrl+%2, focus on the %3, menu %4")
                                 .arg(row.from)
                                 .arg(row.key == Qt::Key_Down ? "Down" : "Up")
                                 .arg(focusNames[int(focus)])
                                 .arg(menuAvailable ? "available" : "not yet")
                                 .toStdString());
                auto window = makeActiveWindow();
                window->setListeningSpeed(row.from);
                ASSERT_EQ(window->listeningSpeed(), row.from);
                window->setPopupEnabled(menuAvailable);
                QWidget* target = window.get();
                if (focus == Focus::TypingBox) {
                    window->Edit1->show();
                    window->Edit1->setFocus();
                    QTest::keyClicks(window->Edit1, QStringLiteral("gre"));
                    window->Edit1->setCursorPosition(1);
                    target = window->Edit1;
                } else if (focus == Focus::Memo) {
                    window->Label1->setFocus();
                    target = window->Label1;
                } else if (focus == Focus::AboutPanel) {
                    QTest::keyClick(window.get(), Qt::Key_F1, Qt::ShiftModifier);
                    target = window->URLLabel1;
                }
                if (target != window.get()) {
                    ASSERT_EQ(window->focusWidget(), target);
                }
                QTest::keyClick(target, row.key, Qt::ControlModifier);

                EXPECT_EQ(window->listeningSpeed(), row.expected);
                EXPECT_EQ(window->MediaPlayer1->speed(), row.expected);
                EXPECT_EQ(checkedSpeed(*window), row.expected);
                if (target != window.get()) {
                    EXPECT_EQ(window->focusWidget(), target) << "the key moved the focus";
                }
                if (focus == Focus::TypingBox) {
                    // Nothing taken from the box, nothing moved in it.
                    EXPECT_EQ(window->Edit1->text(), QStringLiteral("gre"));
                    EXPECT_EQ(window->Edit1->cursorPosition(), 1);
                }
            }
        }
    }
}

TEST_F(ListeningSpeedTest, TheSpeedMenuHasOneCheckedItemPerSpeed) {
    auto window = makeWindow();
    ASSERT_NE(window->SPEED1, nullptr);
    EXPECT_FALSE(window->SPEED1->isCheckable());
    const QList<QAction*> items = speedItems(*window);
    ASSERT_EQ(items.size(), qsizetype(std::size(kItems)));
    for (qsizetype i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(kItems[i].name);
        EXPECT_EQ(items[i]->objectName(), QLatin1String(kItems[i].name));
        EXPECT_EQ(items[i]->text(), QString::fromUtf8(kItems[i].caption));
        EXPECT_TRUE(items[i]->isCheckable());
    }
    EXPECT_EQ(checkedSpeed(*window), 1.0) << "the program starts at 1.0, one item checked";
    EXPECT_EQ(window->MediaPlayer1->speed(), 1.0);

    // Each item, chosen from the menu (again, too), sets its speed and is the only one
    // checked.
    window->setPopupEnabled(true);
    for (const Item& item : {kItems[3], kItems[0], kItems[4], kItems[4], kItems[1]}) {
        SCOPED_TRACE(item.name);
        auto* action = window->findChild<QAction*>(QLatin1String(item.name));
        ASSERT_NE(action, nullptr);
        action->trigger();
        EXPECT_EQ(window->listeningSpeed(), item.speed);
        EXPECT_EQ(window->MediaPlayer1->speed(), item.speed);
        EXPECT_EQ(checkedSpeed(*window), item.speed);
    }
}

TEST_F(ListeningSpeedTest, ListenShowsTheSpeedOnlyWhileItIsNot1) {
    auto designed = makeWindow();
    designed->show();
    const QImage asDesigned = designed->BtKiku->grab().toImage();
    auto window = makeWindow();
    window->show();
    for (const Item& item : kItems) {
        SCOPED_TRACE(item.name);
        window->setListeningSpeed(item.speed);
        const QString caption = window->BtKiku->text();
        if (item.speed == 1.0) {
            EXPECT_EQ(caption, QStringLiteral("LISTEN"));
            EXPECT_EQ(window->BtKiku->font(), designFont(13, true));
            EXPECT_EQ(window->BtKiku->grab().toImage(), asDesigned);
        } else {
            EXPECT_EQ(caption, QStringLiteral("LISTEN ") + QString::fromUtf8(item.caption));
            EXPECT_EQ(window->BtKiku->font(), designFont(11, true));
        }
        // The whole caption fits on the button beside its glyph (the style leaves 4
        // pixels between them).
        QStyleOptionButton option;
        option.initFrom(window->BtKiku);
        const QRect contents = window->BtKiku->style()->subElementRect(
            QStyle::SE_PushButtonContents, &option, window->BtKiku);
        const int needed = window->BtKiku->fontMetrics().horizontalAdvance(caption) +
                           window->BtKiku->iconSize().width() + 4;
        EXPECT_LE(needed, contents.width()) << caption.toStdString();
        EXPECT_EQ(window->BtKiku->geometry(), QRect(365, 214, 97, 29));
    }
    // Back at 1.0 after a slower speed, exactly as designed.
    window->setListeningSpeed(0.75);
    window->setListeningSpeed(1.0);
    EXPECT_EQ(window->BtKiku->grab().toImage(), asDesigned);
}

// What a screen reader hears: each change is said through LISTEN's notification object,
// whatever has the focus; LISTEN's name carries a speed other than 1.0, and its
// description names the speed at every speed and lists the keys.
TEST_F(ListeningSpeedTest, EachChangeIsSaidAndListensTextsCarryTheSpeed) {
    auto window = makeActiveWindow();
    QAccessibleInterface* listen = QAccessible::queryAccessibleInterface(window->BtKiku);
    ASSERT_NE(listen, nullptr);
    const QString designName = QString::fromUtf8("問題の音声をもう一度 / Play the question again");
    EXPECT_EQ(listen->text(QAccessible::Name), designName);
    EXPECT_TRUE(listen->text(QAccessible::Description).contains(QString::fromUtf8("×1.0")));
    EXPECT_EQ(noticeOf(*window, window->BtKiku), QString()) << "nothing said before a change";
    for (const char* keys : {"Ctrl+Down", "Ctrl+Up"}) {
        EXPECT_TRUE(window->BtKiku->toolTip().contains(QLatin1String(keys)));
        EXPECT_TRUE(listen->text(QAccessible::Description).contains(QLatin1String(keys)));
    }

    struct Step {
        Qt::Key key;
        const char* speed;
        bool designed;  // back at 1.0: named as designed
    };
    window->Label1->setFocus();
    for (const Step& step : {Step{Qt::Key_Down, "×0.9", false}, Step{Qt::Key_Down, "×0.75", false},
                             Step{Qt::Key_Up, "×0.9", false}, Step{Qt::Key_Up, "×1.0", true}}) {
        SCOPED_TRACE(step.speed);
        QTest::keyClick(window->Label1, step.key, Qt::ControlModifier);
        const QString speed = QString::fromUtf8(step.speed);
        EXPECT_EQ(noticeOf(*window, window->BtKiku), QString::fromUtf8("速さ / Speed ") + speed);
        const QString name = listen->text(QAccessible::Name);
        EXPECT_TRUE(listen->text(QAccessible::Description).contains(speed));
        if (step.designed) {
            EXPECT_EQ(name, designName);
        } else {
            EXPECT_EQ(name, designName + QString::fromUtf8(", 速さ / Speed ") + speed);
        }
    }
}

class ListeningSpeedSoundTest : public WindowTest {
protected:
    unsigned jobs() const override { return kSoundJob; }
};

// Two steps slower pressed while an answer's feedback sound plays wait for it, as any
// key does, and then count as two: each starts from the speed the one before left.
TEST_F(ListeningSpeedSoundTest, StepsPressedDuringAFeedbackSoundEachCount) {
    auto window = makeActiveWindow();
    choose(testData(QStringLiteral("quiz.txt")));
    QTest::mouseClick(window->BtHiraku, Qt::LeftButton);
    QTest::mouseClick(window->BtNext, Qt::LeftButton);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    QPushButton* right = window->BitBtn1->text() == QStringLiteral("a newspaper") ? window->BitBtn1
                                                                                  : window->BitBtn2;
    bool answering = false;
    const QKeyCombination slower = Qt::ControlModifier | Qt::Key_Down;
    const bool queuedWhileAnswering =
        clickWithKeysQueued(*window, right, {slower, slower}, answering);

    ASSERT_TRUE(queuedWhileAnswering) << "the keys were not pressed during the answer";
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->listeningSpeed() != 1.0; }, testing::kHangBoundMs));
    EXPECT_EQ(window->listeningSpeed(), 0.75);
    EXPECT_EQ(window->MediaPlayer1->speed(), 0.75);
    EXPECT_EQ(checkedSpeed(*window), 0.75);
    EXPECT_EQ(window->run().CorrectCount, 1);
}

}  // namespace
}  // namespace sorvane::test
