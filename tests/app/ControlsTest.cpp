// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's side of the Controls contract the run relies on: texts, visibility,
// focus, colours and sizes reach the widgets, and the run's own changes run no handler.

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "AppTestSupport.h"
#include "run/QuizRun.h"

namespace sorvane::test {
namespace {

// Drives a new window through its Control-keyed calls (text, visibility, focus, enabling, font)
// and its mode, popup and menu switches, then reads the Qt widgets directly to see what arrived.
// Asking both sides matters: a getter that only repeated the last value set would pass its own
// round trip while the screen stayed wrong. The tests share no window, since each builds its own
// with makeWindow(), so they can run in any order.
class ControlsTest : public WindowTest {};

// A text document stores lines, not line-end bytes, so toPlainText() gives bare "\n" even for CR
// LF input. The window's text() must still return the original bytes, which means it cannot simply
// hand back what the memo reports. The two CR LF pairs in a row check that an empty line survives
// as exactly one line.
TEST_F(ControlsTest, MemoShowsCrLfTextAsLinesAndGivesItBackUnchanged) {
    auto window = makeWindow();
    const std::string text = "first\r\nsecond\r\n\r\nlast";
    window->setText(Control::Label1, text);
    EXPECT_EQ(window->text(Control::Label1), text);
    EXPECT_EQ(window->Label1->toPlainText(), QStringLiteral("first\nsecond\n\nlast"));
    window->setText(Control::Label1, "");
    EXPECT_EQ(window->Label1->toPlainText(), QString());
}

TEST_F(ControlsTest, TextReachesEachKindOfControl) {
    auto window = makeWindow();
    struct Row {
        Control control;
        std::string text;
    };
    // One row for each kind of widget behind a Control: the window's title, a label, a push
    // button, a line edit and a tool button. Qt buttons read "&" as a shortcut marker, so "a & b"
    // must come back with its single ampersand.
    const Row rows[] = {{Control::Form1, " Quenvale  「題」"},
                        {Control::Label2, "正解"},
                        {Control::BitBtn1, "a & b"},
                        {Control::BtNext, "  NEXT"},
                        {Control::Edit2, "12"},
                        {Control::SpeedButton2, "num"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        window->setText(row.control, row.text);
        EXPECT_EQ(window->text(row.control), row.text);
    }
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(" Quenvale  「題」"));
}

TEST_F(ControlsTest, SettingEdit1RunsNoHandlerButTypingDoes) {
    auto window = makeWindow();
    // The run's own change is not judged: the verdict keeps its design caption.
    window->setText(Control::Edit1, "x");
    EXPECT_EQ(window->Edit1->text(), QStringLiteral("x"));
    EXPECT_EQ(window->Label2->text(), QStringLiteral(" o x "));
    // Typing, including a committed input-method text, is judged at once: before any
    // file the answer is empty, so any text is wrong.
    window->Edit1->show();
    QTest::keyClicks(window->Edit1, QStringLiteral("y"));
    // Edit1 now holds "xy", the "x" set by code plus the typed "y".
    EXPECT_EQ(window->Label2->text(), QString::fromUtf8("残念"));
    EXPECT_EQ(window->Label2->palette().color(QPalette::WindowText), QColor(0x00, 0x80, 0x00));
    // Cleared so that the same verdict appearing again can only come from the commit below.
    window->Label2->setText(QString());
    // A committed text arrives without any key press, so a handler tied to key events alone would
    // miss it.
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("ア"));
    QApplication::sendEvent(window->Edit1, &commit);
    EXPECT_EQ(window->Edit1->text(), QString::fromUtf8("xyア"));
    EXPECT_EQ(window->Label2->text(), QString::fromUtf8("残念"));
}

TEST_F(ControlsTest, VisibilityIsAnsweredBeforeTheWindowIsShown) {
    auto window = makeWindow();
    // The qualified call asks Qt whether the window is on screen; a child of an unshown window is
    // never visible in that sense, so isVisible(Control) has to answer from the control's own
    // state.
    ASSERT_FALSE(window->QWidget::isVisible());
    EXPECT_TRUE(window->isVisible(Control::BitBtn1));
    EXPECT_FALSE(window->isVisible(Control::Edit1));
    window->setVisible(Control::Edit1, true);
    EXPECT_TRUE(window->isVisible(Control::Edit1));
    window->setVisible(Control::BitBtn1, false);
    EXPECT_FALSE(window->isVisible(Control::BitBtn1));
}

TEST_F(ControlsTest, FocusRequestsForHiddenOrDisabledControlsAreRefused) {
    auto window = makeWindow();
    window->show();
    window->setFocus(Control::BitBtn1);
    // focusWidget() names the child that holds the focus within this window, whether or not the
    // desktop has made the window active. BitBtn1 is the known holder that both refusals below
    // must leave in place.
    ASSERT_EQ(window->focusWidget(), window->BitBtn1);
    window->setFocus(Control::BtNext);  // disabled
    EXPECT_EQ(window->focusWidget(), window->BitBtn1);
    window->setFocus(Control::Edit1);  // hidden
    EXPECT_EQ(window->focusWidget(), window->BitBtn1);
    // The same request succeeds once the button is enabled, so the earlier refusal came from its
    // state.
    window->setEnabled(Control::BtNext, true);
    window->setFocus(Control::BtNext);
    EXPECT_EQ(window->focusWidget(), window->BtNext);
}

TEST_F(ControlsTest, FontColourAndSizeGoThroughPaletteAndPoints) {
    auto window = makeWindow();
    struct Row {
        Control control;
        QWidget* widget;
        QPalette::ColorRole role;
        Color color;
        QColor expected;
    };
    // The role is the palette entry each kind of widget draws its text with. clBtnFace and
    // clWindowText follow the desktop's palette, so their expected values are read at run time
    // instead of being written as numbers.
    const Row rows[] = {
        {Control::Label2, window->Label2, QPalette::WindowText, Color::clRed, QColor(255, 0, 0)},
        {Control::Label1, window->Label1, QPalette::Text, Color::clBlack, QColor(0, 0, 0)},
        {Control::BitBtn1, window->BitBtn1, QPalette::ButtonText, Color::clAqua,
         QColor(0, 255, 255)},
        {Control::Edit1, window->Edit1, QPalette::Text, Color::clBtnFace,
         QApplication::palette().color(QPalette::Active, QPalette::Button)},
        {Control::LSei, window->LSei, QPalette::WindowText, Color::clWindowText,
         QApplication::palette().color(QPalette::Active, QPalette::WindowText)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.widget->objectName().toStdString());
        window->setFontColor(row.control, row.color);
        EXPECT_EQ(row.widget->palette().color(QPalette::Active, row.role), row.expected);
        window->setFontSize(row.control, 14);
        // pointSize() is -1 for a font sized in pixels, so 14 also shows that the size was set in
        // points.
        EXPECT_EQ(row.widget->font().pointSize(), 14);
        // Every control in this table has a bold design font; a size keeps the style.
        EXPECT_TRUE(row.widget->font().bold());
    }
}

TEST_F(ControlsTest, ModeCheckAndPopupSwitch) {
    auto window = makeWindow();
    window->setModeChecked(true);
    EXPECT_TRUE(window->MODE1->isChecked());
    window->setModeChecked(false);
    EXPECT_FALSE(window->MODE1->isChecked());
    window->setPopupEnabled(true);
    EXPECT_TRUE(window->popupEnabled());
    window->setMenuEnabled(MenuItem::RetryMissed1, true);
    EXPECT_TRUE(window->RetryMissed1->isEnabled());
    window->setMenuEnabled(MenuItem::RetryMissed1, false);
    EXPECT_FALSE(window->RetryMissed1->isEnabled());
    // Switching one menu item must leave the others as they were.
    EXPECT_TRUE(window->Random1->isEnabled());
}

}  // namespace
}  // namespace sorvane::test
