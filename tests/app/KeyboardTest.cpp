// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's keys: each presses its control exactly as a click does, only while that
// control could be clicked; typed answers keep every character; keys pressed during a
// feedback sound wait for it like clicks do.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QHash>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <optional>

#include "AppTestSupport.h"
#include "QueuedKeys.h"
#include "app/CaptionPanel.h"
#include "app/ControlFace.h"
#include "app/HelpViewer.h"
#include "app/KeyboardAccess.h"
#include "app/OpenDialog.h"
#include "controls/URLLabel.h"
#include "run/QuizRun.h"
#include "support/testing/HangBound.h"

namespace sorvane::test {
namespace {

enum class State { Available, Disabled, Hidden };

const char* stateName(State state) {
    switch (state) {
        case State::Available:
            return "available";
        case State::Disabled:
            return "disabled";
        case State::Hidden:
            return "hidden";
    }
    return "";
}

struct KeyRow {
    const char* control;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // The control the key must be pressed in; nullptr: wherever the focus is.
    const char* pressIn = nullptr;
};

// The keys as the learner is told them, written out here rather than read from the
// window's own table, so a key that moved is caught.
const KeyRow kKeys[] = {
    {"BtHiraku", Qt::Key_O, Qt::ControlModifier},
    {"BtKiku", Qt::Key_L, Qt::ControlModifier},
    {"BtNext", Qt::Key_Return, Qt::ControlModifier},
    {"BtNext", Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier},
    {"BitBtn1", Qt::Key_1, Qt::ControlModifier},
    {"BitBtn2", Qt::Key_2, Qt::ControlModifier},
    {"BtHint", Qt::Key_H, Qt::ControlModifier},
    {"BitBtn4", Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier},
    {"Random1", Qt::Key_R, Qt::ControlModifier},
    {"MODE1", Qt::Key_M, Qt::ControlModifier},
    {"number1", Qt::Key_G, Qt::ControlModifier},
    {"RetryMissed1", Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier},
    {"Label3", Qt::Key_F1, Qt::NoModifier},
    {"Label4", Qt::Key_F1, Qt::ShiftModifier},
    {"PopupMenu1", Qt::Key_F10, Qt::ShiftModifier},
    {"PopupMenu1", Qt::Key_Menu, Qt::NoModifier},
    {"SpeedButton1", Qt::Key_Escape, Qt::NoModifier},
    {"SpeedButton2", Qt::Key_Return, Qt::NoModifier, "Edit2"},
    {"SpeedButton2", Qt::Key_Enter, Qt::KeypadModifier, "Edit2"},
    {"URLLabel1", Qt::Key_Return, Qt::NoModifier, "URLLabel1"},
    {"URLLabel1", Qt::Key_Enter, Qt::KeypadModifier, "URLLabel1"},
    {"URLLabel1", Qt::Key_Space, Qt::NoModifier, "URLLabel1"},
};

// Records whether the control's click (or the menu's opening) happened.
class ClickRecorder {
public:
    ClickRecorder(TForm1& window, const QString& control) : window_(window), control_(control) {
        QObject* target = window.findChild<QObject*>(control);
        if (auto* button = qobject_cast<QAbstractButton*>(target))
            spy_.emplace(button, &QAbstractButton::clicked);
        else if (auto* action = qobject_cast<QAction*>(target))
            spy_.emplace(action, &QAction::triggered);
        else if (control == QLatin1String("URLLabel1"))
            window.URLLabel1->setUrlOpener(
                [this](const QUrl&, std::function<void()>) { ++opened_; });
    }
    bool clicked() const {
        if (spy_) return spy_->count() == 1;
        if (control_ == QLatin1String("Label3"))
            return window_.helpViewer() && !window_.helpViewer()->isHidden();
        if (control_ == QLatin1String("PopupMenu1")) return window_.PopupMenu1->isVisible();
        if (control_ == QLatin1String("Label4"))
            return window_.Panel2 && !window_.Panel2->isHidden();
        if (control_ == QLatin1String("URLLabel1")) return opened_ == 1;
        ADD_FAILURE() << "no way to see a click on " << control_.toStdString();
        return false;
    }

private:
    TForm1& window_;
    QString control_;
    std::optional<QSignalSpy> spy_;
    int opened_ = 0;
};

// Puts a control into a state, as the run or the learner would.
void setState(TForm1& window, const QString& control, State state) {
    QObject* target = window.findChild<QObject*>(control);
    // The about panel's controls are built on its first show.
    if (!target) {
        showAboutPanelOnce(window);
        target = window.findChild<QObject*>(control);
    }
    if (control == QLatin1String("PopupMenu1") || qobject_cast<QAction*>(target)) {
        // A menu item can be clicked while the menu can open, which it can after OPEN.
        // (RETRY MISSED is disabled on its own too; its own test follows the run.)
        window.setPopupEnabled(state != State::Disabled);
        if (auto* action = qobject_cast<QAction*>(target)) {
            action->setVisible(state != State::Hidden);
            action->setEnabled(true);
        }
        return;
    }
    auto* widget = qobject_cast<QWidget*>(target);
    ASSERT_NE(widget, nullptr) << control.toStdString();
    // The about panel's close button is shown with its panel; num with the number box.
    if (widget->parentWidget() == window.Panel2) window.Panel2->show();
    if (control == QLatin1String("SpeedButton2")) window.Edit2->show();
    widget->setVisible(state != State::Hidden);
    widget->setEnabled(state != State::Disabled);
}

class KeyboardTest : public WindowTest {
protected:
    // A data folder with the question player's "seikai.wav" only: a wrong answer then
    // plays no feedback sound, so no key here waits for one.
    std::unique_ptr<TForm1> makeQuietWindow() {
        if (!quiet_) {
            quiet_ = std::make_unique<QTemporaryDir>();
            EXPECT_TRUE(QFile::copy(testData(QStringLiteral("seikai.wav")),
                                    quiet_->filePath(QStringLiteral("seikai.wav"))));
        }
        QDir::setCurrent(quiet_->path());
        return makeActiveWindow(quiet_->path());
    }

private:
    std::unique_ptr<QTemporaryDir> quiet_;
};

void pressKey(TForm1& window, const KeyRow& row) {
    QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
    if (row.pressIn) {
        target = window.findChild<QWidget*>(QLatin1String(row.pressIn));
        target->setFocus();
    }
    QTest::keyClick(target, row.key, row.modifiers);
}

TEST_F(KeyboardTest, EachKeyClicksItsControlOnlyWhileItIsShownAndEnabled) {
    for (const KeyRow& row : kKeys) {
        const QString control = QLatin1String(row.control);
        for (State state : {State::Available, State::Disabled, State::Hidden}) {
            // The menu itself is never hidden, only unavailable before the first OPEN.
            if (control == QLatin1String("PopupMenu1") && state == State::Hidden) continue;
            // Pressed from wherever the focus is, and from the typing box.
            for (bool fromEdit1 : {false, true}) {
                if (row.pressIn && fromEdit1) continue;
                SCOPED_TRACE(QStringLiteral("%1 %2 %3%4")
                                 .arg(control, QKeySequence(row.key | row.modifiers).toString(),
                                      QLatin1String(stateName(state)),
                                      fromEdit1 ? QStringLiteral(", focus in Edit1") : QString())
                                 .toStdString());
                auto window = makeQuietWindow();
                setState(*window, control, state);
                if (fromEdit1) {
                    window->Edit1->show();
                    window->Edit1->setFocus();
                    ASSERT_EQ(window->focusWidget(), window->Edit1);
                }
                ClickRecorder recorder(*window, control);
                pressKey(*window, row);
                EXPECT_EQ(recorder.clicked(), state == State::Available);
                if (fromEdit1) {
                    EXPECT_EQ(window->Edit1->text(), QString());
                }
                if (window->PopupMenu1->isVisible()) window->PopupMenu1->close();
            }
        }
    }
}

// The window as the keys see it and no more: a bare widget per control, an action per
// menu item, and the speed steps asked for.
class BareFace : public ControlFace {
public:
    BareFace() {
        for (const DesignRow& row : kDesignTable) {
            switch (row.widget) {
                case Widget::Window:
                    widgets_[slot(row.key)] = &window_;
                    break;
                case Widget::Menu:
                    widgets_[slot(row.key)] = &menu_;
                    break;
                case Widget::MenuItem:
                case Widget::SpeedMenu:
                case Widget::SpeedItem:
                    actions_[slot(row.key)] = menu_.addAction(QString::fromUtf8(designName(row)));
                    break;
                case Widget::SpeedKey:
                    break;
                default:
                    widgets_[slot(row.key)] = new QWidget(&window_);
            }
        }
        window_.resize(200, 100);
    }
    QWidget& window() { return window_; }
    const QList<int>& steps() const { return steps_; }

    QWidget* widget(DesignKey key) const override { return widgets_.value(slot(key)); }
    QAction* action(DesignKey key) const override { return actions_.value(slot(key)); }
    QMenu* menu() const override { return const_cast<QMenu*>(&menu_); }
    bool menuAvailable() const override { return false; }
    void rightClick(QPoint) override {}
    void stepSpeed(int stepsSlower) override { steps_ << stepsSlower; }

private:
    static int slot(DesignKey key) { return int(key.kind) * 1000 + key.index; }
    QWidget window_;
    QMenu menu_;
    QHash<int, QWidget*> widgets_;
    QHash<int, QAction*> actions_;
    QList<int> steps_;
};

using KeyboardFaceTest = WindowTest;

// The speed keys are keys of the design like any other: made on whatever window the face
// shows, wherever its focus is, and pressed through the face, even with no menu.
TEST_F(KeyboardFaceTest, TheSpeedKeysReachAnyControlFace) {
    BareFace face;
    installKeyboardAccess(face);
    face.window().show();
    face.window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&face.window()));
    QWidget* box = face.widget(Control::Edit1);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(&face.window(), Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(face.steps(), QList<int>({1, -1, 1}));
}

TEST_F(KeyboardTest, TheMenuKeyOpensTheMenuAtTheFocusedControl) {
    auto window = makeQuietWindow();
    window->setPopupEnabled(true);
    for (QWidget* focus :
         {static_cast<QWidget*>(window->BitBtn1), static_cast<QWidget*>(window->BitBtn2),
          static_cast<QWidget*>(window->Label1)}) {
        SCOPED_TRACE(focus->objectName().toStdString());
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Menu);
        ASSERT_TRUE(window->PopupMenu1->isVisible());
        const QRect place(focus->mapToGlobal(QPoint(0, 0)), focus->size());
        EXPECT_TRUE(place.contains(window->PopupMenu1->pos()))
            << window->PopupMenu1->pos().x() << "," << window->PopupMenu1->pos().y();
        window->PopupMenu1->close();
    }
}

TEST_F(KeyboardTest, TheMenuShowsTheKeysOfItsItems) {
    auto window = makeQuietWindow();
    struct Row {
        QAction* item;
        QKeySequence keys;
    };
    const Row rows[] = {{window->Random1, QKeySequence(Qt::CTRL | Qt::Key_R)},
                        {window->HELP1, QKeySequence(Qt::Key_F1)},
                        {window->MODE1, QKeySequence(Qt::CTRL | Qt::Key_M)},
                        {window->website1, QKeySequence(Qt::SHIFT | Qt::Key_F1)},
                        {window->number1, QKeySequence(Qt::CTRL | Qt::Key_G)},
                        {window->RetryMissed1, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R)}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item->objectName().toStdString());
        EXPECT_EQ(row.item->shortcut(), row.keys);
        EXPECT_TRUE(row.item->isShortcutVisibleInContextMenu());
    }
}

// The about panel, from the keyboard alone: Shift+F1 opens it on its link, Tab and
// Shift+Tab stay between the link and "close", Return and Space open the link, and Esc
// closes the panel and puts the focus back. No key reaches the answer buttons beneath.
TEST_F(KeyboardTest, TheAboutPanelWorksFromTheKeyboard) {
    struct Step {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* focus;  // nullptr: where it was before the panel
        bool shown;
        int opened;
    };
    const Step steps[] = {
        {"Shift+F1 opens it on the link", Qt::Key_F1, Qt::ShiftModifier, "URLLabel1", true, 0},
        {"Tab to close", Qt::Key_Tab, Qt::NoModifier, "SpeedButton1", true, 0},
        {"Tab back to the link", Qt::Key_Tab, Qt::NoModifier, "URLLabel1", true, 0},
        {"Shift+Tab to close", Qt::Key_Backtab, Qt::ShiftModifier, "SpeedButton1", true, 0},
        {"Shift+Tab to the link", Qt::Key_Backtab, Qt::ShiftModifier, "URLLabel1", true, 0},
        {"Return opens the link", Qt::Key_Return, Qt::NoModifier, "URLLabel1", true, 1},
        {"Space opens it as well", Qt::Key_Space, Qt::NoModifier, "URLLabel1", true, 2},
        {"Shift+F1 again keeps it", Qt::Key_F1, Qt::ShiftModifier, "URLLabel1", true, 2},
        {"Esc closes it", Qt::Key_Escape, Qt::NoModifier, nullptr, false, 2},
    };
    // Before any OPEN (the menu is not available yet), from OPEN and from an answer
    // button the panel covers.
    for (const char* start : {"BtHiraku", "BitBtn1"}) {
        SCOPED_TRACE(start);
        auto window = makeQuietWindow();
        ASSERT_FALSE(window->popupEnabled());
        QWidget* before = window->findChild<QWidget*>(QLatin1String(start));
        before->setFocus();
        ASSERT_EQ(window->focusWidget(), before);
        int opened = 0;
        QSignalSpy upper(window->BitBtn1, &QAbstractButton::clicked);
        QSignalSpy lower(window->BitBtn2, &QAbstractButton::clicked);
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            QTest::keyClick(window->focusWidget(), step.key, step.modifiers);
            // The link exists from the panel's first show on.
            if (&step == &steps[0]) {
                ASSERT_NE(window->URLLabel1, nullptr);
                window->URLLabel1->setUrlOpener(
                    [&opened](const QUrl&, std::function<void()>) { ++opened; });
            }
            EXPECT_EQ(!window->Panel2->isHidden(), step.shown);
            QWidget* expected =
                step.focus ? window->findChild<QWidget*>(QLatin1String(step.focus)) : before;
            EXPECT_EQ(window->focusWidget(), expected)
                << (window->focusWidget() ? window->focusWidget()->objectName().toStdString()
                                          : "none");
            EXPECT_EQ(opened, step.opened);
        }
        EXPECT_EQ(upper.count() + lower.count(), 0);
    }
}

// A key that went to a control instead of the typing box would show up as a click;
// a character the box lost would be missing from its text.
TEST_F(KeyboardTest, TypedCharactersLandInTheTypingBox) {
    struct Row {
        const char* name;
        std::function<void(QLineEdit*)> type;
        const char* expected;
    };
    const auto typeText = [](const char* utf8) {
        return [utf8](QLineEdit* edit) {
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString::fromUtf8(utf8),
                                Qt::NoModifier);
        };
    };
    const auto commit = [](const char* preedit, const char* committed) {
        return [preedit, committed](QLineEdit* edit) {
            QInputMethodEvent composing(QString::fromUtf8(preedit), {});
            QApplication::sendEvent(edit, &composing);
            QInputMethodEvent done;
            done.setCommitString(QString::fromUtf8(committed));
            QApplication::sendEvent(edit, &done);
        };
    };
    const Row rows[] = {
        {"digits", [](QLineEdit* e) { QTest::keyClicks(e, QStringLiteral("1212")); }, "1212"},
        {"keypad digits",
         [](QLineEdit* e) {
             QTest::keyClick(e, Qt::Key_1, Qt::KeypadModifier);
             QTest::keyClick(e, Qt::Key_2, Qt::KeypadModifier);
         },
         "12"},
        {"letters that are keys with Ctrl", [](QLineEdit* e) { QTest::keyClicks(e, "lhrmgoA"); },
         "lhrmgoA"},
        {"katakana typed", typeText("ソ"), "ソ"},
        {"full-width digit typed", typeText("１"), "１"},
        {"input method commit", commit("そ", "ソ"), "ソ"},
        {"input method commit of several", commit("そーす", "ソース１２"), "ソース１２"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto window = makeQuietWindow();
        // Both answer buttons can be clicked, so a stolen key would show.
        window->Edit1->show();
        window->Edit1->setFocus();
        QSignalSpy upper(window->BitBtn1, &QAbstractButton::clicked);
        QSignalSpy lower(window->BitBtn2, &QAbstractButton::clicked);

        row.type(window->Edit1);
        EXPECT_EQ(window->Edit1->text(), QString::fromUtf8(row.expected));
        EXPECT_EQ(upper.count(), 0);
        EXPECT_EQ(lower.count(), 0);
        // The typed answer was judged (it differs from the empty answer).
        EXPECT_EQ(window->Label2->text(), QString::fromUtf8("残念"));
    }
}

TEST_F(KeyboardTest, HelpViewerClosesWithEscAndTheOpenDialogIsNamed) {
    auto window = makeQuietWindow();
    QTest::keyClick(window.get(), Qt::Key_F1);
    HelpViewer* viewer = window->helpViewer();
    ASSERT_NE(viewer, nullptr);
    ASSERT_FALSE(viewer->isHidden());
    EXPECT_EQ(viewer->accessibleName(), QString::fromUtf8("ヘルプ / Help"));
    EXPECT_TRUE(viewer->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    // As the desktop would, once the learner is in the viewer.
    QApplication::setActiveWindow(viewer);
    ASSERT_EQ(QApplication::activeWindow(), viewer);
    QTest::keyClick(viewer, Qt::Key_Escape);
    EXPECT_TRUE(viewer->isHidden());
    // The main window is untouched by the viewer's Esc.
    EXPECT_FALSE(window->isHidden());
}

// OPEN's dialog starts in its file name box, and typing a name and Return chooses it.
TEST_F(KeyboardTest, TheOpenDialogIsFinishedFromTheKeyboard) {
    auto window = makeQuietWindow();
    OpenDialog open(window.get());
    QFileDialog& dialog = open.dialog();
    EXPECT_EQ(dialog.accessibleName(), QString::fromUtf8("問題ファイルを開く / Open a quiz file"));
    open.prepare();
    dialog.setDirectory(testData({}));
    // Shown without a modal loop, which the tests' watchdog would close.
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    auto* nameBox = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(nameBox, nullptr);
    ASSERT_EQ(nameBox->window(), &dialog);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QTest::keyClicks(nameBox, QStringLiteral("quiz.txt"));
    QTest::keyClick(nameBox, Qt::Key_Return);
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(open.takeChoice(), std::optional<QString>(testData(QStringLiteral("quiz.txt"))));
}

class KeyboardSoundTest : public WindowTest {
protected:
    unsigned jobs() const override { return kSoundJob; }
};

// The learner answers with a click, then presses Ctrl+Return while the feedback sound
// plays: NEXT must wait until the answer's handler has finished, as a click would.
TEST_F(KeyboardSoundTest, KeysPressedDuringAFeedbackSoundWaitForItLikeClicks) {
    auto window = makeActiveWindow();
    choose(testData(QStringLiteral("quiz.txt")));
    QTest::mouseClick(window->BtHiraku, Qt::LeftButton);
    // Auto-advance off, so only the key can run NEXT.
    QTest::keyClick(window.get(), Qt::Key_M, Qt::ControlModifier);
    ASSERT_FALSE(window->MODE1->isChecked());
    QTest::mouseClick(window->BtNext, Qt::LeftButton);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    QPushButton* right = window->BitBtn1->text() == QStringLiteral("a newspaper") ? window->BitBtn1
                                                                                  : window->BitBtn2;
    ASSERT_EQ(right->text(), QStringLiteral("a newspaper"));

    bool answering = false;
    int nextClicks = 0;
    bool nextWhileAnswering = false;
    QObject::connect(window->BtNext, &QAbstractButton::clicked, window.get(), [&] {
        ++nextClicks;
        nextWhileAnswering = nextWhileAnswering || answering;
    });
    const bool queuedWhileAnswering =
        clickWithKeysQueued(*window, right, {Qt::ControlModifier | Qt::Key_Return}, answering);

    ASSERT_TRUE(queuedWhileAnswering) << "the key was not pressed during the answer";
    EXPECT_TRUE(QTest::qWaitFor([&] { return nextClicks == 1; }, testing::kHangBoundMs))
        << nextClicks;
    EXPECT_FALSE(nextWhileAnswering);
    // NEXT ran after the answer: the second question is up and the answer counted.
    EXPECT_EQ(window->run().QuestionNumber, 2);
    EXPECT_EQ(window->run().CorrectCount, 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// RETRY MISSED can be chosen only at the end of a run that missed questions, and its key
// does nothing at any other time.
TEST_F(KeyboardSoundTest, RetryMissedAndItsKeyFollowTheEndOfARunWithMisses) {
    auto window = makeActiveWindow();
    QSignalSpy retried(window->RetryMissed1, &QAction::triggered);
    const auto pressRetryKey = [&] {
        QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    };
    choose(testData(QStringLiteral("quiz.txt")));
    QTest::mouseClick(window->BtHiraku, Qt::LeftButton);
    ASSERT_TRUE(window->popupEnabled());

    // NEXT past all three questions without answering: every one is missed.
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        EXPECT_FALSE(window->RetryMissed1->isEnabled());
        pressRetryKey();
        EXPECT_EQ(retried.count(), 0);
        QTest::keyClick(window.get(), Qt::Key_Return, Qt::ControlModifier);
    }
    ASSERT_TRUE(window->text(Control::Label1).starts_with("終了  正解率 0 ％"));
    EXPECT_TRUE(window->RetryMissed1->isEnabled());

    pressRetryKey();
    EXPECT_EQ(retried.count(), 1);
    EXPECT_EQ(window->text(Control::Label1),
              "間違えた問題をもう一度: 3 問 / Missed questions again: 3\r\nListen and choose.\r\n");
    EXPECT_EQ(window->Lmonsu->text(), QString::fromUtf8("  全 3 問"));
    EXPECT_FALSE(window->RetryMissed1->isEnabled());
    pressRetryKey();
    EXPECT_EQ(retried.count(), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

}  // namespace
}  // namespace sorvane::test
