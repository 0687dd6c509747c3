// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader finds in the window: a name, description and role for every
// control, names that carry what the memo, verdict, counters and answer buttons show,
// and states that follow the run.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <set>
#include <vector>

#include "AppTestSupport.h"
#include "app/AppInfo.h"
#include "app/CaptionPanel.h"
#include "app/HelpViewer.h"
#include "controls/URLLabel.h"

namespace sorvane::test {
namespace {

// Checks the window through Qt's accessibility interfaces, the way a screen reader reads it.
// Controls are looked up by object name, turned into interfaces here, and compared with tables of
// expected roles, names, descriptions and states. The first tests read a window with no quiz
// opened or set its texts directly; the later ones open a quiz and drive it with clicks and keys.
// The about panel is built only on its first show, so tests that look up its controls must show it
// beforehand. A missing interface is recorded as a test failure, and callers still get the null
// pointer.
QAccessibleInterface* accessibleOf(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(iface, nullptr) << object->objectName().toStdString();
    return iface;
}

// simplified() trims the ends and turns each run of white space, line breaks included, into one
// space, so the tables can hold plain one-line names. With no interface the result is an empty
// string, after accessibleOf has recorded the failure.
QString nameOf(QObject* object) {
    QAccessibleInterface* iface = accessibleOf(object);
    return iface ? iface->text(QAccessible::Name).simplified() : QString();
}

// findChild searches only below the window, so the window's own name is matched by hand. The
// result is null for an unknown name, and also for the about panel's controls while the panel is
// not built.
QObject* controlNamed(TForm1& window, const char* name) {
    if (qstrcmp(name, "Form1") == 0) return &window;
    return window.findChild<QObject*>(QLatin1String(name));
}

// A null name stands for the web address from AppInfo, which the test fills in. Null keys skip
// both the description and the tooltip check for a shortcut.
struct NamedRow {
    const char* control;
    QAccessible::Role role;
    const char* name;  // as read at start, spaces run together
    const char* keys;  // listed in the description (and the tooltip, but for the window and
                       // the menu, which lists its items instead)
};

// Two tests share this table. One goes from the rows to the window and checks what each control
// reads; the other goes from the window's widgets back to the rows, so that a missing row is
// noticed.
const NamedRow kControls[] = {
    {"Form1", QAccessible::Window, "Quenvale", "Shift+F10"},
    {"Panel1", QAccessible::Grouping, "問題の枠 / Question area", nullptr},
    {"Label1", QAccessible::EditableText, "問題 / Question: Sorvane ver. 1.02", nullptr},
    {"Label2", QAccessible::StaticText, "判定 / Verdict", nullptr},
    {"Lmonsu", QAccessible::StaticText, "全 問", nullptr},
    {"LCount", QAccessible::StaticText, "第 問", nullptr},
    {"LSei", QAccessible::StaticText, "正解 数", nullptr},
    {"Label3", QAccessible::Link, "ヘルプ / Help", "F1"},
    {"Label4", QAccessible::Link, "このソフトについて / About this program", "Shift+F1"},
    {"SpeedButton2", QAccessible::Button, "その番号の問題へ / Go to that question", "Return"},
    {"BtHiraku", QAccessible::Button, "問題ファイルを開く / Open a quiz file", "Ctrl+O"},
    {"BtKiku", QAccessible::Button, "問題の音声をもう一度 / Play the question again", "Ctrl+L"},
    {"BtNext", QAccessible::Button, "次の問題 / Next question", "Ctrl+Return"},
    {"BitBtn1", QAccessible::Button, "1", "Ctrl+1"},
    {"BitBtn2", QAccessible::Button, "2", "Ctrl+2"},
    {"Edit1", QAccessible::EditableText, "答え / Your answer", nullptr},
    {"BitBtn3", QAccessible::Button, "閉じる / Close", "Alt+C"},
    {"BitBtn4", QAccessible::Button, "答えを表示 / Show the answer", "Ctrl+Shift+A"},
    {"BtHint", QAccessible::Button, "ヒントを表示 / Show the hint", "Ctrl+H"},
    {"Panel2", QAccessible::Grouping, "Sorvane ver.1.02 について / About Sorvane ver.1.02", "Esc"},
    {"SpeedButton1", QAccessible::Button, "パネルを閉じる / Close the panel", "Esc"},
    {"URLLabel1", QAccessible::Link, nullptr, "Return"},  // named by the web address
    {"Label5", QAccessible::StaticText, "Quenvale Free Soft", nullptr},
    {"LLicense", QAccessible::StaticText, "License: GPL-3.0-or-later", nullptr},
    {"Edit2", QAccessible::EditableText, "問題の番号 / Question number", "Return"},
    {"PopupMenu1", QAccessible::PopupMenu, "メニュー / Menu",
     "RANDOM, HELP, MODE, web site, number, SPEED, RETRY MISSED"},
};

class AccessibilityTest : public WindowTest {};

TEST_F(AccessibilityTest, EveryControlHasANameADescriptionAndItsRole) {
    auto window = makeWindow();
    window->show();
    // Without this, controlNamed would return null for Panel2 and the controls on it, and the test
    // would stop at the first of those rows.
    showAboutPanelOnce(*window);
    for (const NamedRow& row : kControls) {
        SCOPED_TRACE(row.control);
        QObject* control = controlNamed(*window, row.control);
        ASSERT_NE(control, nullptr);
        QAccessibleInterface* iface = accessibleOf(control);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), row.role);
        const QString expected = row.name ? QString::fromUtf8(row.name) : AppInfo::webAddress();
        EXPECT_EQ(nameOf(control), expected);
        const QString description = iface->text(QAccessible::Description);
        // The separator stands between the Japanese and the English wording, so a description in
        // one language alone fails here.
        EXPECT_TRUE(description.contains(QLatin1String(" / "))) << description.toStdString();
        if (row.keys) {
            EXPECT_TRUE(description.contains(QLatin1String(row.keys))) << description.toStdString();
            // The cast is unchecked: a row with keys must name a widget. The window and the menu
            // are widgets too, but a row for a plain QAction would break this.
            auto* widget = static_cast<QWidget*>(control);
            if (!widget->isWindow() && !qobject_cast<QMenu*>(widget)) {
                EXPECT_TRUE(widget->toolTip().contains(QLatin1String(row.keys)))
                    << widget->toolTip().toStdString();
            }
        }
    }
}

// A control added to the design without a row here (and a name) fails this.
TEST_F(AccessibilityTest, TheTableCoversEveryNamedWidget) {
    auto window = makeWindow();
    // The panel's widgets must exist before findChildren runs, or an unlisted one among them would
    // go unnoticed.
    showAboutPanelOnce(*window);
    std::set<QString> listed;
    for (const NamedRow& row : kControls) listed.insert(QLatin1String(row.control));
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        // Widgets without a name, and the inner parts that Qt itself names with a "qt_" prefix,
        // such as a scroll area's viewport, are not controls of the design.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) continue;
        EXPECT_TRUE(listed.count(name)) << name.toStdString();
    }
}

// The texts are set directly, so no quiz is needed. Each row carries the control twice: the
// enumerator addresses setText, and the object name finds the widget whose accessible name is
// read.
TEST_F(AccessibilityTest, NamesFollowWhatTheMemoVerdictCountersAndButtonsShow) {
    struct Row {
        const char* name;
        Control control;
        const char* object;
        const char* text;
        const char* expected;
    };
    // The memo's name is a fixed label, then a colon and the text: "Write it.\r\nIt is a
    // colour.\r\n" reads as "問題 / Question: Write it. It is a colour." Without text the label
    // stands alone, with no colon. "oo" and "ooo" in Label2 are not verdicts, so they too leave
    // the bare label.
    const Row rows[] = {
        {"verdict correct", Control::Label2, "Label2", "正解", "判定 / Verdict: 正解 / Correct"},
        {"verdict wrong", Control::Label2, "Label2", "残念", "判定 / Verdict: 残念 / Wrong"},
        {"verdict waiting", Control::Label2, "Label2", "oo", "判定 / Verdict"},
        {"verdict finished", Control::Label2, "Label2", "ooo", "判定 / Verdict"},
        {"question", Control::Label1, "Label1", "What did the man buy?\r\n",
         "問題 / Question: What did the man buy?"},
        {"question and hint", Control::Label1, "Label1", "Write it.\r\nIt is a colour.\r\n",
         "問題 / Question: Write it. It is a colour."},
        {"score", Control::Label1, "Label1", "終了  正解率 66 ％",
         "問題 / Question: 終了 正解率 66 ％"},
        {"empty memo", Control::Label1, "Label1", "", "問題 / Question"},
        {"correct count", Control::LSei, "LSei", "正解 3 問", "正解 3 問"},
        {"question count", Control::Lmonsu, "Lmonsu", "  全 12 問", "全 12 問"},
        {"question number", Control::LCount, "LCount", "  第 7 問", "第 7 問"},
        {"upper choice", Control::BitBtn1, "BitBtn1", "a newspaper", "a newspaper"},
        {"lower choice", Control::BitBtn2, "BitBtn2", "緑", "緑"},
        {"empty upper choice", Control::BitBtn1, "BitBtn1", "", "上の答え / Upper answer"},
        {"empty lower choice", Control::BitBtn2, "BitBtn2", "", "下の答え / Lower answer"},
        {"caption", Control::Form1, "Form1", " Quenvale  「Unit 3」", "Quenvale 「Unit 3」"},
    };
    // One window serves all rows, so each text replaces what an earlier row left. The waiting row,
    // for example, also shows that the wrong verdict before it is dropped from the name.
    auto window = makeWindow();
    window->show();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        window->setText(row.control, row.text);
        QObject* target = controlNamed(*window, row.object);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(nameOf(target), QString::fromUtf8(row.expected));
    }
    // An empty caption named by its fallback is named by its caption again once it has one.
    window->setText(Control::BitBtn1, "");
    window->setText(Control::BitBtn1, "a magazine");
    EXPECT_EQ(nameOf(window->BitBtn1), QStringLiteral("a magazine"));
}

TEST_F(AccessibilityTest, TheClickableLabelsAndTheLinkArePressedThroughTheirAction) {
    auto window = makeWindow();
    window->show();
    QAccessibleActionInterface* help = accessibleOf(window->Label3)->actionInterface();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(help->actionNames().contains(QAccessibleActionInterface::pressAction()));
    help->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_NE(window->helpViewer(), nullptr);
    EXPECT_FALSE(window->helpViewer()->isHidden());

    QAccessibleActionInterface* about = accessibleOf(window->Label4)->actionInterface();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(window->Panel2, nullptr);  // built on its first show
    about->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(window->Panel2->isHidden());

    // The link's press opens the address it is named by, as a click does.
    QList<QUrl> opened;
    // URLLabel1 exists only because the press on Label4 above built the panel, so this part must
    // come after it. The opener set here records the address in place of opening it on the
    // desktop.
    window->URLLabel1->setUrlOpener(
        [&opened](const QUrl& url, std::function<void()>) { opened << url; });
    QAccessibleInterface* link = accessibleOf(window->URLLabel1);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->text(QAccessible::Name), AppInfo::webAddress());
    ASSERT_NE(link->actionInterface(), nullptr);
    ASSERT_TRUE(
        link->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Comparing the whole list also checks that one press opens the address once and not twice.
    EXPECT_EQ(opened, QList<QUrl>{QUrl(AppInfo::webAddress())});
}

class AccessibilitySoundTest : public WindowTest {
protected:
    // Unlike the tests above, those on this fixture open a quiz and move through its questions, so
    // the base class's jobs are overridden.
    unsigned jobs() const override { return kSoundJob; }
};

// Visible and enabled are independent: Edit1 is expected hidden yet enabled at the start. Both are
// written positively here, while Qt's state has the opposite flags, invisible and disabled.
struct Shown {
    const char* control;
    bool visible;
    bool enabled;
};

// A step acts first, then its states, names and optional check are compared in that order.
// Controls that a step leaves out are not looked at in that step.
struct Step {
    const char* name;
    std::function<void(TForm1&)> act;
    std::vector<Shown> states;
    std::vector<std::pair<const char*, const char*>> names;  // control, name it reads
    std::function<void(TForm1&)> check = nullptr;
};

// Through a whole pass, the accessible state of the controls the run switches is what
// the run set, and the names read out the memo, verdict and counters.
TEST_F(AccessibilitySoundTest, StatesAndNamesFollowTheRun) {
    // Four steps share this press: three bring up the questions in turn, and the fourth ends the
    // run.
    const auto next = [](TForm1& w) { QTest::mouseClick(w.BtNext, Qt::LeftButton); };
    // The steps form one pass over a quiz of three questions. Next is pressed without answering
    // the first and third, and "gree" is judged wrong for the second, so the pass ends at 0
    // correct and 0 ％. All three questions therefore come back in the second round, which starts
    // again at question 0.
    const Step steps[] = {
        {"start",
         [](TForm1& w) { showAboutPanelOnce(w); },
         {{"BtKiku", true, false},
          {"BtNext", true, false},
          {"BitBtn1", true, true},
          {"BitBtn2", true, true},
          {"Edit1", false, true},
          {"BtHint", true, false},
          {"BitBtn4", true, false},
          {"Panel2", false, true}},
         {{"Label2", "判定 / Verdict"}}},
        {"opened",
         [this](TForm1& w) {
             choose(testData(QStringLiteral("quiz.txt")));
             QTest::mouseClick(w.BtHiraku, Qt::LeftButton);
         },
         {{"BtKiku", true, false},
          {"BtNext", true, true},
          {"BitBtn1", false, true},
          {"BitBtn2", false, true},
          {"Edit1", true, true},
          {"BtHint", true, false},
          {"BitBtn4", true, false}},
         {{"Label1", "問題 / Question: Listen and choose."},
          {"Lmonsu", "全 3 問"},
          {"LCount", "第 0 問"},
          {"LSei", "正解 0 問"}}},
        {"choice question",
         next,
         {{"BtKiku", true, true},
          {"BtNext", true, true},
          {"BitBtn1", true, true},
          {"BitBtn2", true, true},
          {"Edit1", false, true},
          {"BtHint", true, true},
          {"BitBtn4", true, true}},
         {{"Label1", "問題 / Question: What did the man buy?"},
          {"Label2", "判定 / Verdict"},
          {"LCount", "第 1 問"}},
         [](TForm1& w) {
             // The answer buttons read as their choices, in either order.
             const std::set<QString> choices{nameOf(w.BitBtn1), nameOf(w.BitBtn2)};
             // The set ignores which button holds which choice. If both buttons read the same, it
             // would shrink to one entry and the comparison would fail.
             EXPECT_EQ(choices, (std::set<QString>{QStringLiteral("a newspaper"),
                                                   QStringLiteral("a magazine")}));
         }},
        {"typed question",
         next,
         {{"BitBtn1", false, true}, {"BitBtn2", false, true}, {"Edit1", true, true}},
         {{"Label1", "問題 / Question: Write the missing word."}, {"LCount", "第 2 問"}}},
        {"typed answer judged",
         [](TForm1& w) { QTest::keyClicks(w.Edit1, QStringLiteral("gree")); },
         {{"Edit1", true, true}},
         {{"Label2", "判定 / Verdict: 残念 / Wrong"}}},
        {"third question", next, {{"Edit1", true, true}}, {{"LCount", "第 3 問"}}},
        {"end of the run",
         next,
         {{"BtKiku", true, false},
          {"BtNext", true, true},
          {"BitBtn1", false, true},
          {"BitBtn2", false, true},
          {"Edit1", false, true},
          {"BtHint", true, true},
          {"BitBtn4", true, true}},
         {{"Label1", "問題 / Question: 終了 正解率 0 ％"}, {"LSei", "正解 0 問"}}},
        // Every question was missed: the second round tells how many come back.
        {"second round",
         [](TForm1& w) { w.RetryMissed1->trigger(); },
         {{"BtNext", true, true}},
         {{"Label1",
           "問題 / Question: 間違えた問題をもう一度: 3 問 / Missed questions again: 3 Listen and "
           "choose."},
          {"Lmonsu", "全 3 問"},
          {"LCount", "第 0 問"}}},
    };
    // All steps run on this one window, so each depends on what the earlier ones did, and a step
    // moved or removed changes what the later ones should expect.
    auto window = makeWindow();
    window->show();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act(*window);
        for (const Shown& shown : step.states) {
            SCOPED_TRACE(shown.control);
            QAccessibleInterface* iface = accessibleOf(controlNamed(*window, shown.control));
            ASSERT_NE(iface, nullptr);
            // Qt reports the negative flags, so they are inverted to match the table.
            EXPECT_EQ(!iface->state().invisible, shown.visible);
            EXPECT_EQ(!iface->state().disabled, shown.enabled);
        }
        for (const auto& [control, name] : step.names)
            EXPECT_EQ(nameOf(controlNamed(*window, control)), QString::fromUtf8(name)) << control;
        // Calling an empty std::function would throw, and only the choice question's step sets a
        // check.
        if (step.check) step.check(*window);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// Each focus move reaches a screen reader as a focus event, which cuts off what it was
// saying: one answer moves the focus once, straight to where the run leaves it.
TEST_F(AccessibilitySoundTest, OneAnswerMovesTheFocusOnce) {
    // The focus is given as an object name because a new window is made for each row, so no widget
    // exists yet when the table is written.
    struct Row {
        const char* name;
        bool right;
        bool autoAdvance;
        const char* focus;  // where the answer leaves it
    };
    const Row rows[] = {
        {"right, auto-advance to the typed question", true, true, "Edit1"},
        {"wrong, auto-advance to the typed question", false, true, "Edit1"},
        {"right, auto-advance off", true, false, "BtNext"},
        {"wrong, auto-advance off", false, false, "BtNext"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new window for each row starts with auto-advance on and no correct answers, so rows
        // cannot affect each other. It must be the active one, since Qt moves the application's
        // focus only within an active window.
        auto window = makeActiveWindow();
        choose(testData(QStringLiteral("quiz.txt")));
        QTest::mouseClick(window->BtHiraku, Qt::LeftButton);
        // The menu item switches the mode over, so it is triggered only in rows that want
        // auto-advance off.
        if (!row.autoAdvance) window->MODE1->trigger();
        QTest::mouseClick(window->BtNext, Qt::LeftButton);
        // Stops here if opening the quiz or reaching its first question reported an error, since
        // the button texts read next would then mean nothing.
        ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        const bool rightIsUpper = window->BitBtn1->text() == QStringLiteral("a newspaper");
        // The choices can stand in either order, so the key depends on where the right one is.
        // With "a newspaper" on the lower button and a wrong answer wanted, both sides are false
        // and equal, so key 1 presses the upper button, "a magazine". When the two sides differ,
        // key 2 is used.
        const Qt::Key key = rightIsUpper == row.right ? Qt::Key_1 : Qt::Key_2;

        // Every focus change, as the screen reader's bridge hears of it.
        QList<QWidget*> moves;
        // Connected only now, so that the focus changes from opening the quiz and moving to its
        // first question are not counted.
        const auto connection =
            QObject::connect(qApp, &QApplication::focusChanged, window.get(),
                             [&moves](QWidget*, QWidget* now) { moves << now; });
        QTest::keyClick(window.get(), key, Qt::ControlModifier);
        // The lambda holds a reference to moves, which is destroyed before the window because it
        // was declared later. Left connected, it could write to the dead list when the closing
        // window changes the focus.
        QObject::disconnect(connection);

        QWidget* expected = window->findChild<QWidget*>(QLatin1String(row.focus));
        EXPECT_EQ(window->focusWidget(), expected);
        // This must be an ASSERT: calling first() on an empty list is invalid, so the test has to
        // stop if no move was seen.
        ASSERT_EQ(moves.size(), 1);
        EXPECT_EQ(moves.first(), expected);
        // Confirms that the key gave the kind of answer the row asked for, so a mistake in
        // choosing the key cannot pass unseen.
        EXPECT_EQ(window->run().CorrectCount, row.right ? 1 : 0);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

}  // namespace
}  // namespace sorvane::test
