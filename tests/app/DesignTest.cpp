// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window as built: every control, its place, look and first state, the menu, the
// tab order, the stacking where controls overlap, and the pictures.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <string_view>

#include "AppTestSupport.h"
#include "app/AppInfo.h"
#include "app/CaptionPanel.h"
#include "app/HelpViewer.h"
#include "controls/URLLabel.h"
#include "run/QuizRun.h"
#include "sound/FeedbackPlayer.h"
#include "sound/MediaPlayer.h"

namespace sorvane::test {
namespace {

// Checks a new window against values written out by hand, then acts on it by key, text, focus and
// destruction for what a still picture cannot show. kControls is the centre: one loop walks it,
// using expectedColor(), textRole() and widgetText() to ask labels, buttons and edits the same
// questions. Anchor says how much of a row's rectangle binds: all of it for Fixed, only one top
// corner for Left and Right, whose size follows the font in use. Tests that examine the about
// panel bring it up first.
enum class Anchor { Fixed, Left, Right };

// One expected control. A null text skips the text check, and a pixelSize of 0 skips font and
// colour together, so bold, italic and color in such a row (Panel1) are not compared. The geometry
// is relative to the named parent, not to the window.
struct ControlRow {
    const char* name;
    const char* className;
    const char* parent;
    Anchor anchor;
    QRect geometry;  // labels: only the top left (Left) or top right + 1 (Right) counts
    bool visible;
    bool enabled;
    const char* text;
    int pixelSize;
    bool bold;
    bool italic;
    Color color;
};

// clWindowText follows the desktop's palette and is looked up at run time; other values are read
// as plain RGB numbers. A row using another palette colour, such as clBtnFace, would need its own
// case here.
QColor expectedColor(Color color) {
    if (color == Color::clWindowText)
        return QApplication::palette().color(QPalette::Active, QPalette::WindowText);
    return QColor::fromRgb(static_cast<QRgb>(color));
}

// Gives the palette entry a widget's text is drawn with. QPushButton and QToolButton both derive
// from QAbstractButton, so one test covers them; labels and panels fall through to WindowText.
QPalette::ColorRole textRole(const QWidget* widget) {
    if (qobject_cast<const QAbstractButton*>(widget)) return QPalette::ButtonText;
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget))
        return QPalette::Text;
    return QPalette::WindowText;
}

// Returns the text as stored, so a button's "&" marker is still in it, as in "Close(&C)". A widget
// of no listed kind gives an empty string; rows for plain frames and panels therefore carry a null
// text.
QString widgetText(const QWidget* widget) {
    if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text();
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(widget)) return memo->toPlainText();
    return {};
}

// clang-format off
const ControlRow kControls[] = {
    {"Label2", "QLabel", "Form1", Anchor::Left, {377, 136, 45, 21}, true, true, " o x ", 21, true, false, Color::clMaroon},
    {"Lmonsu", "QLabel", "Form1", Anchor::Right, {398, 83, 63, 15}, true, true, "  全   問", 15, true, false, Color::clGreen},
    {"LCount", "QLabel", "Form1", Anchor::Right, {398, 51, 63, 15}, true, true, "  第   問", 15, true, false, Color::clGreen},
    {"LSei", "QLabel", "Form1", Anchor::Right, {400, 18, 61, 15}, true, true, "正解  数", 15, true, false, Color::clGreen},
    {"Label3", "QLabel", "Form1", Anchor::Left, {240, 281, 43, 16}, true, true, "HELP", 16, true, false, Color::clGreen},
    {"Label4", "QLabel", "Form1", Anchor::Left, {304, 280, 30, 16}, true, true, "web", 16, true, false, Color::clGreen},
    {"SpeedButton2", "QToolButton", "Form1", Anchor::Fixed, {431, 109, 30, 22}, false, true, "num", 13, false, false, Color::clTeal},
    {"BtHiraku", "QPushButton", "Form1", Anchor::Fixed, {119, 274, 97, 29}, true, true, "  OPEN", 15, true, false, Color::clNavy},
    {"Panel1", "QFrame", "Form1", Anchor::Fixed, {8, 9, 353, 168}, true, true, nullptr, 0, false, false, Color::clWindowText},
    {"Label1", "QPlainTextEdit", "Panel1", Anchor::Fixed, {9, 8, 334, 149}, true, true, " \n         Sorvane\n                    ver. 1.02\n", 19, true, false, Color::clMaroon},
    {"BtKiku", "QPushButton", "Form1", Anchor::Fixed, {365, 214, 97, 29}, true, false, "LISTEN", 13, true, false, Color::clWindowText},
    {"BtNext", "QPushButton", "Form1", Anchor::Fixed, {365, 184, 97, 29}, true, false, "  NEXT", 13, true, false, Color::clWindowText},
    {"BitBtn1", "QPushButton", "Form1", Anchor::Fixed, {7, 184, 354, 39}, true, true, "1", 19, true, false, Color::clWindowText},
    {"BitBtn2", "QPushButton", "Form1", Anchor::Fixed, {7, 227, 354, 39}, true, true, "2", 19, true, false, Color::clWindowText},
    {"Edit1", "QLineEdit", "Form1", Anchor::Fixed, {7, 205, 354, 27}, false, true, "", 19, true, false, Color::clWindowText},
    {"BitBtn3", "QPushButton", "Form1", Anchor::Fixed, {8, 274, 97, 29}, true, true, "Close(&C)", 15, true, false, Color::clNavy},
    {"BitBtn4", "QPushButton", "Form1", Anchor::Fixed, {365, 274, 97, 29}, true, false, "SHOW ANS", 13, true, false, Color::clWindowText},
    {"BtHint", "QPushButton", "Form1", Anchor::Fixed, {365, 244, 97, 29}, true, false, "SHOW HINT", 13, true, false, Color::clTeal},
    {"Panel2", "sorvane::CaptionPanel", "Form1", Anchor::Fixed, {79, 144, 283, 121}, false, true, nullptr, 16, false, false, Color::clGreen},
    {"SpeedButton1", "QToolButton", "Panel2", Anchor::Fixed, {110, 80, 60, 25}, true, true, "close", 13, false, false, Color::clPurple},
    {"URLLabel1", "sorvane::TURLLabel", "Panel2", Anchor::Left, {7, 33, 265, 15}, true, true, nullptr, 15, false, false, Color::clNavy},
    {"Label5", "QLabel", "Panel2", Anchor::Left, {55, 11, 171, 15}, true, true, "Quenvale Free Soft  ", 15, true, true, Color::clMaroon},
    {"LLicense", "QLabel", "Panel2", Anchor::Left, {70, 105, 143, 11}, true, true, "License: GPL-3.0-or-later", 11, false, false, Color::clGreen},
    {"Edit2", "QLineEdit", "Form1", Anchor::Fixed, {384, 109, 31, 21}, false, true, "", 13, false, false, Color::clWindowText},
};
// clang-format on

class DesignTest : public WindowTest {};

TEST_F(DesignTest, EveryControlHasItsParentPlaceLookAndFirstState) {
    auto window = makeWindow();
    // The Panel2 row expects a hidden panel, so the check relies on this helper leaving the panel
    // hidden again.
    showAboutPanelOnce(*window);
    for (const ControlRow& row : kControls) {
        SCOPED_TRACE(row.name);
        // The search goes through all levels, so controls inside Panel1 and Panel2 are found by
        // name too.
        auto* widget = window->findChild<QWidget*>(QString::fromLatin1(row.name));
        // Fatal, since every line after it dereferences the widget; the rows that follow are then
        // not checked.
        ASSERT_NE(widget, nullptr);
        // True for subclasses as well, so a row may name a base class. Classes in a namespace need
        // their full name, as in "sorvane::CaptionPanel".
        EXPECT_TRUE(widget->inherits(row.className)) << widget->metaObject()->className();
        ASSERT_NE(widget->parentWidget(), nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName().toStdString(), row.parent);
        switch (row.anchor) {
            case Anchor::Fixed:
                EXPECT_EQ(widget->geometry(), row.geometry);
                break;
            case Anchor::Left:
                EXPECT_EQ(widget->pos(), row.geometry.topLeft());
                // A label's size depends on the fonts installed, so it is compared with the
                // label's own hint and not with the row.
                EXPECT_EQ(widget->size(), widget->sizeHint());
                break;
            case Anchor::Right:
                // Adds x and width because QRect::right() is one less than that sum. For Lmonsu
                // the row gives 398 + 63 = 461; LCount and LSei end at 461 too, so the three
                // counters share a right edge.
                EXPECT_EQ(widget->x() + widget->width(), row.geometry.x() + row.geometry.width());
                EXPECT_EQ(widget->y(), row.geometry.y());
                EXPECT_EQ(widget->size(), widget->sizeHint());
                break;
        }
        // isHidden() is the control's own flag. SpeedButton1 is expected visible although its
        // parent Panel2 is hidden, and isVisible() would answer false for it.
        EXPECT_EQ(!widget->isHidden(), row.visible);
        EXPECT_EQ(widget->isEnabled(), row.enabled);
        if (row.text) {
            EXPECT_EQ(widgetText(widget).toStdString(), row.text);
        }
        if (row.pixelSize) {
            EXPECT_EQ(widget->font().pixelSize(), row.pixelSize);
            EXPECT_EQ(widget->font().bold(), row.bold);
            EXPECT_EQ(widget->font().italic(), row.italic);
            EXPECT_EQ(widget->palette().color(QPalette::Active, textRole(widget)),
                      expectedColor(row.color));
        }
    }
}

TEST_F(DesignTest, WindowAboutPanelMemoAndQuestionPlayer) {
    auto window = makeWindow();
    EXPECT_EQ(window->objectName(), QStringLiteral("Form1"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral(" Quenvale"));
    EXPECT_EQ(window->size(), QSize(469, 311));
    // The border cannot be dragged to another size.
    EXPECT_EQ(window->minimumSize(), QSize(469, 311));
    EXPECT_EQ(window->maximumSize(), QSize(469, 311));
    EXPECT_FALSE(window->windowIcon().isNull());

    showAboutPanelOnce(*window);
    EXPECT_EQ(window->Panel2->caption(), QStringLiteral("Sorvane ver.1.02"));
    EXPECT_EQ(window->URLLabel1->text(), AppInfo::webAddress());
    EXPECT_TRUE(window->URLLabel1->Executable());

    // The memo: read-only, frameless, button-face background, no scroll bars.
    EXPECT_TRUE(window->Label1->isReadOnly());
    EXPECT_EQ(window->Label1->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(window->Label1->palette().color(QPalette::Active, QPalette::Base),
              QApplication::palette().color(QPalette::Active, QPalette::Button));
    EXPECT_EQ(window->Label1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(window->Label1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // With both scroll bars off, wrapping at the widget's width is what keeps a long line from
    // running out of reach.
    EXPECT_EQ(window->Label1->lineWrapMode(), QPlainTextEdit::WidgetWidth);

    // The question player has no place on screen and was opened on "seikai.wav".
    QObject* player = window->findChild<QObject*>(QStringLiteral("MediaPlayer1"));
    ASSERT_NE(player, nullptr);
    // A plain QObject, which is why it has no row in kControls, where every entry must be a
    // QWidget.
    EXPECT_FALSE(player->isWidgetType());
    EXPECT_EQ(player->parent(), window->Panel1);
    // Only the end is compared, since the folder in front depends on where the program runs.
    EXPECT_TRUE(player->property("fileName").toString().endsWith(QStringLiteral("seikai.wav")));
    EXPECT_TRUE(window->MediaPlayer1->isOpen());
}

// The version people see is the build's own (the one sorvane-check prints), so a new
// version changes the window with it.
TEST_F(DesignTest, TheVersionShownIsTheBuilds) {
    // Here the expected version comes from the build's macro. The "1.02" in kControls and in the
    // about panel test above is typed by hand, so those literals have to be changed along with the
    // version.
    auto window = makeWindow();
    const QString version = QStringLiteral(SORVANE_SHOWN_VERSION);
    EXPECT_TRUE(window->Label1->toPlainText().contains(QStringLiteral("ver. ") + version))
        << window->Label1->toPlainText().toStdString();
    showAboutPanelOnce(*window);
    EXPECT_EQ(window->Panel2->caption().toStdString(),
              (QStringLiteral("Sorvane ver.") + version).toStdString());
    // "%1" stands in both the Japanese and the English half, and a single arg() call fills both.
    EXPECT_EQ(window->Panel2->accessibleName().toStdString(),
              QString::fromUtf8("Sorvane ver.%1 について / About Sorvane ver.%1")
                  .arg(version)
                  .toStdString());
}

// What the window makes besides its controls ends while the window is still whole: the
// players and the help viewer go before any control does.
TEST_F(DesignTest, ItsPartsEndBeforeAnyControl) {
    auto window = makeWindow();
    // Must come before the watches are set, or there would be no viewer to watch.
    window->HELP1->trigger();  // the viewer is made when first asked for
    HelpViewer* viewer = window->helpViewer();
    ASSERT_NE(viewer, nullptr);
    QStringList ended;
    // Appends a name to the list when the object ends. The name is copied in beforehand because
    // destroyed is emitted from QObject's destructor, when the object's derived parts are already
    // gone. The list is held by reference and was declared after the window, so it would die first
    // at the end of the test: once a watch is set, the window must be reset before the test
    // returns.
    const auto watch = [&ended](QObject* object, const QString& what) {
        QObject::connect(object, &QObject::destroyed, [&ended, what] { ended << what; });
    };
    const QStringList parts = {QStringLiteral("MediaPlayer1"), QStringLiteral("feedback player"),
                               QStringLiteral("help viewer")};
    watch(window->MediaPlayer1.get(), parts[0]);
    watch(&window->feedbackPlayer(), parts[1]);
    watch(viewer, parts[2]);
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // The viewer's own widgets end with the viewer, so counting them as controls would make
        // the order look wrong.
        if (control != viewer && !viewer->isAncestorOf(control))
            watch(control, QString::fromUtf8("control ") + control->objectName());
    }
    window.reset();
    // Starts at the list's size, meaning "none found", which the assertion after the loop turns
    // into a failure.
    qsizetype firstControl = ended.size();
    for (qsizetype i = 0; i < ended.size(); ++i) {
        if (ended[i].startsWith(QStringLiteral("control "))) {
            firstControl = i;
            break;
        }
    }
    ASSERT_LT(firstControl, ended.size()) << "no control ended";
    for (const QString& part : parts) {
        // The list is in order of destruction, so a smaller index means an earlier end. With the
        // three parts at 0 to 2 and the first control at 3, all pass; a part that never ended
        // gives -1 and fails.
        const qsizetype at = ended.indexOf(part);
        EXPECT_TRUE(at >= 0 && at < firstControl)
            << part.toStdString() << " ended at " << at << " of: " << joined(ended).toStdString();
    }
}

TEST_F(DesignTest, PopupMenuItemsInOrder) {
    auto window = makeWindow();
    struct Item {
        const char* name;
        const char* caption;
    };
    const Item items[] = {
        {"Random1", "RANDOM"},
        {"HELP1", "HELP"},
        {"MODE1", "MODE"},
        {"website1", "web site"},
        {"number1", "number"},
        {"SPEED1", "SPEED"},
        {"RetryMissed1", "RETRY MISSED"},
    };
    ASSERT_EQ(window->PopupMenu1->objectName(), QStringLiteral("PopupMenu1"));
    const QList<QAction*> actions = window->PopupMenu1->actions();
    // Fatal, because the loop indexes the actions by the table's length. A separator would count
    // as an action too, so adding one to the menu changes this number.
    ASSERT_EQ(actions.size(), qsizetype(std::size(items)));
    for (std::size_t i = 0; i < std::size(items); ++i) {
        SCOPED_TRACE(items[i].name);
        EXPECT_EQ(actions[qsizetype(i)]->objectName().toStdString(), items[i].name);
        EXPECT_EQ(actions[qsizetype(i)]->text().toStdString(), items[i].caption);
        // Index 2 is MODE1, the only item that can be ticked; moving it in the table means
        // changing this number.
        EXPECT_EQ(actions[qsizetype(i)]->isCheckable(), i == 2);
        EXPECT_FALSE(actions[qsizetype(i)]->isChecked());
        // RETRY MISSED waits for the end of a run that missed questions.
        EXPECT_EQ(actions[qsizetype(i)]->isEnabled(),
                  std::string_view(items[i].name) != "RetryMissed1");
    }
}

TEST_F(DesignTest, StartingStateFocusesOpenWithMenuUnavailable) {
    auto window = makeWindow();
    window->show();
    // OPEN takes the focus by click only (the Tab test checks this), so Tab order would not bring
    // it here; the window has to give it the focus itself.
    EXPECT_EQ(window->focusWidget(), window->BtHiraku);
    EXPECT_FALSE(window->popupEnabled());
    for (QWidget* off :
         {static_cast<QWidget*>(window->BtNext), static_cast<QWidget*>(window->BtKiku),
          static_cast<QWidget*>(window->BitBtn4), static_cast<QWidget*>(window->BtHint)})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
}

TEST_F(DesignTest, TabVisitsControlsInDesignOrderSkippingOpenAndClose) {
    auto window = makeWindow();
    window->show();
    // Make every control that can take the focus reachable.
    for (QWidget* w : {static_cast<QWidget*>(window->Edit1), static_cast<QWidget*>(window->Edit2)})
        w->show();
    // Disabled buttons are passed over by Tab, and these four start disabled.
    for (QWidget* w : {window->BtKiku, window->BtNext, window->BitBtn4, window->BtHint})
        w->setEnabled(true);
    EXPECT_EQ(window->BitBtn3->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(window->BtHiraku->focusPolicy(), Qt::ClickFocus);
    // The about panel's close button and link are reached by Tab while it is shown; a
    // click on them leaves the focus where it was.
    showAboutPanelOnce(*window);
    EXPECT_EQ(window->SpeedButton1->focusPolicy(), Qt::TabFocus);
    EXPECT_EQ(window->URLLabel1->focusPolicy(), Qt::TabFocus);
    EXPECT_EQ(window->SpeedButton2->focusPolicy(), Qt::NoFocus);

    // The walk starts on BtKiku and the expected list ends on it, so nine Tabs must close the
    // circle. An extra control in the chain would shift a step and fail.
    window->BtKiku->setFocus();
    const QWidget* expected[] = {window->BitBtn1, window->BitBtn2, window->Edit1,
                                 window->BtHint,  window->BitBtn4, window->BtNext,
                                 window->Label1,  window->Edit2,   window->BtKiku};
    for (const QWidget* next : expected) {
        // The key goes to whichever control has the focus now, so each step builds on the one
        // before and the first mismatch ends the test. Label1 is a text edit, yet Tab has to move
        // on from it to Edit2 as it does from the others.
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(window->focusWidget(), next)
            << "expected " << next->objectName().toStdString() << ", got "
            << (window->focusWidget() ? window->focusWidget()->objectName().toStdString() : "none");
    }
}

// The memo and the link draw no focus of their own: a frame round them shows where the
// keyboard is, and goes when the focus leaves.
TEST_F(DesignTest, TheMemoAndTheLinkShowAFocusMarkWhenTheKeyboardReachesThem) {
    struct Row {
        const char* name;
        std::function<QWidget*(TForm1&)> reach;  // by key; returns the control reached
    };
    const Row rows[] = {
        {"memo by Tab",
         [](TForm1& w) -> QWidget* {
             // BtNext starts disabled and could not take the focus. It comes just before the memo
             // in the Tab order, so a single Tab is enough.
             w.BtNext->setEnabled(true);
             w.BtNext->setFocus();
             QTest::keyClick(w.BtNext, Qt::Key_Tab);
             return w.Label1;
         }},
        {"link by Shift+F1",
         [](TForm1& w) -> QWidget* {
             QTest::keyClick(&w, Qt::Key_F1, Qt::ShiftModifier);
             return w.URLLabel1;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new window for each row, so focus or an open panel left by one row cannot affect the
        // next.
        auto window = makeActiveWindow();
        QWidget* control = row.reach(*window);
        ASSERT_EQ(window->focusWidget(), control);
        QWidget* parent = control->parentWidget();
        const QColor mark = parent->palette().color(QPalette::Active, QPalette::Highlight);
        // Just left of the control, halfway down: the frame, and nothing else draws there.
        const QPoint beside(control->x() - 2, control->y() + control->height() / 2);
        // The parent is grabbed because the frame lies outside the control's own rectangle. For
        // the memo at (9, 8), 149 high, the pixel is at x = 9 - 2 = 7 and y = 8 + 74 = 82 in
        // Panel1.
        EXPECT_EQ(parent->grab().toImage().pixelColor(beside), mark);

        window->BtHiraku->setFocus();
        ASSERT_NE(window->focusWidget(), control);
        // The same pixel must lose the colour, which rules out a background that merely happens to
        // match the highlight.
        EXPECT_NE(parent->grab().toImage().pixelColor(beside), mark);
    }
}

TEST_F(DesignTest, LaterControlsLieAboveEarlierOnes) {
    auto window = makeWindow();
    window->show();
    // Typed mode: the edit box covers the lower half of the first answer button.
    window->Edit1->show();
    // BitBtn1 covers y 184 to 222 and Edit1 covers 205 to 231, so the point at y 215 lies in both
    // and childAt() returns the upper one.
    EXPECT_EQ(window->childAt(100, 215), window->Edit1);
    // The about panel covers the memo's lower part and the answer area.
    window->Label4Click();
    // Panel2 covers x 79 to 361 and y 144 to 264. The three points lie over the memo's panel, the
    // first answer button with the edit box, and the second answer button.
    for (const QPoint p : {QPoint(100, 150), QPoint(100, 215), QPoint(100, 240)}) {
        const QWidget* hit = window->childAt(p);
        ASSERT_NE(hit, nullptr);
        // childAt() returns the innermost child, so a control on the panel is as good an answer as
        // the panel.
        EXPECT_TRUE(hit == window->Panel2 || hit->parentWidget() == window->Panel2)
            << p.x() << "," << p.y() << ": " << hit->objectName().toStdString();
    }
}

TEST_F(DesignTest, GlyphsHaveGreyedTwinsAndDoubleSizeVersions) {
    auto window = makeWindow();
    for (QPushButton* button : {window->BtHiraku, window->BtKiku, window->BtNext}) {
        SCOPED_TRACE(button->objectName().toStdString());
        const QIcon icon = button->icon();
        ASSERT_FALSE(icon.isNull());
        const QList<QSize> sizes = icon.availableSizes(QIcon::Normal);
        EXPECT_TRUE(sizes.contains(QSize(16, 16)));
        EXPECT_TRUE(sizes.contains(QSize(32, 32)));
        // Qt makes a greyed picture itself when an icon has none for the disabled mode, so
        // differing images alone would not prove one was supplied. The size list shows that it
        // was.
        EXPECT_TRUE(icon.availableSizes(QIcon::Disabled).contains(QSize(32, 32)));
        EXPECT_NE(icon.pixmap(QSize(16, 16), QIcon::Normal).toImage(),
                  icon.pixmap(QSize(16, 16), QIcon::Disabled).toImage());
    }
    EXPECT_FALSE(window->BitBtn3->icon().isNull());
    EXPECT_TRUE(window->windowIcon().availableSizes().contains(QSize(256, 256)));
    // The hand cursor the link label loads.
    EXPECT_EQ(QPixmap(QStringLiteral(":/images/handpoint.png")).size(), QSize(32, 32));
}

TEST_F(DesignTest, HandCursorOnTheControlsThatInviteAClick) {
    auto window = makeWindow();
    // The casts give the braced list a single element type, since it mixes buttons and labels.
    for (QWidget* w :
         {static_cast<QWidget*>(window->BtHiraku), static_cast<QWidget*>(window->BtKiku),
          static_cast<QWidget*>(window->BtNext), static_cast<QWidget*>(window->BitBtn1),
          static_cast<QWidget*>(window->BitBtn2), static_cast<QWidget*>(window->BitBtn3),
          static_cast<QWidget*>(window->BitBtn4), static_cast<QWidget*>(window->BtHint),
          static_cast<QWidget*>(window->Label3), static_cast<QWidget*>(window->Label4)})
        EXPECT_EQ(w->cursor().shape(), Qt::PointingHandCursor) << w->objectName().toStdString();
    // A widget with no cursor of its own reports its parent's, so this also shows that the hand
    // was not simply set on the whole window.
    EXPECT_EQ(window->Label2->cursor().shape(), Qt::ArrowCursor);
}

// Labels follow their caption and font; the counters keep their right edge.
TEST_F(DesignTest, LabelsRefitToCaptionAndFont) {
    auto window = makeWindow();
    struct Row {
        Control control;
        QLabel* label;
        bool rightAnchored;
    };
    const Row rows[] = {{Control::LSei, window->LSei, true},
                        {Control::Lmonsu, window->Lmonsu, true},
                        {Control::LCount, window->LCount, true},
                        {Control::Label2, window->Label2, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label->objectName().toStdString());
        const QRect before = row.label->geometry();
        // Longer than any of the four design captions, so each label has to widen.
        window->setText(row.control, "正解 123456 問 and then some");
        EXPECT_GT(row.label->width(), before.width());
        EXPECT_EQ(row.label->size(), row.label->sizeHint());
        if (row.rightAnchored) {
            // Width grows while the right edge stays, so a counter's left edge must move left.
            // Comparing right() is fine here, as both sides are taken the same way.
            EXPECT_EQ(row.label->geometry().right(), before.right());
        } else {
            EXPECT_EQ(row.label->pos(), before.topLeft());
        }

        // A new starting point, so the font step is measured apart from the caption step.
        const QRect wide = row.label->geometry();
        QFont font = row.label->font();
        // Larger than the design sizes of these labels (15 and 21), so the height must grow. The
        // font is set on the label directly, not through the window, so the label has to notice
        // the change and refit, keeping its anchored edge.
        font.setPixelSize(30);
        row.label->setFont(font);
        EXPECT_GT(row.label->height(), wide.height());
        EXPECT_EQ(row.label->size(), row.label->sizeHint());
        if (row.rightAnchored) {
            EXPECT_EQ(row.label->geometry().right(), wide.right());
        } else {
            EXPECT_EQ(row.label->pos(), wide.topLeft());
        }
    }
}

}  // namespace
}  // namespace sorvane::test
