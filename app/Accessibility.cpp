// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/Accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

#include "app/KeyboardAccess.h"
#include "app/TForm1.h"

namespace sorvane {

namespace {

// How a control's accessible name follows what it shows.
enum class Naming {
    Fixed,        // always `name`
    Caption,      // its caption, read as it stands; `name` only while the caption is empty
    WithContent,  // `name`, then what it shows after a colon
};

struct AccessibleText {
    const char* control;  // objectName
    Naming naming;
    const char* name;
    const char* description;                       // the control's keys are added to it
    QAccessible::Role role = QAccessible::NoRole;  // NoRole: the toolkit's own
    const char* keysOf = nullptr;                  // whose keys to list, if not its own
};

// Every control of the design. Japanese first, then English, like the help.
const AccessibleText kTexts[] = {
    {"Form1", Naming::Caption, "Sorvane",
     "聞き取りの練習。メニューを開くキー / Listening practice. Keys that open the menu",
     QAccessible::Window, "PopupMenu1"},
    {"Panel1", Naming::Fixed, "問題の枠 / Question area",
     "問題文、説明、ヒント、答え、結果 / The question, introduction, hints, answers and the result",
     QAccessible::Grouping},
    {"Label1", Naming::WithContent, "問題 / Question",
     "今の問題文、ヒント、答え、終わりの正解率 / The question's text, hints, answers and the final "
     "score"},
    {"Label2", Naming::WithContent, "判定 / Verdict",
     "答えが正解か残念か / Whether the answer was right"},
    {"Lmonsu", Naming::Caption, "全 問 / Number of questions",
     "問題の数 / Number of questions in the file"},
    {"LCount", Naming::Caption, "第 問 / Question number",
     "今の問題の番号 / The question you are on"},
    {"LSei", Naming::Caption, "正解 数 / Correct answers", "正解した数 / Correct answers so far"},
    {"Label3", Naming::Fixed, "ヘルプ / Help", "ヘルプを開く / Opens the help", QAccessible::Link},
    {"Label4", Naming::Fixed, "このソフトについて / About this program",
     "名前と版、作者のウェブページ / Name, version and the maker's web page", QAccessible::Link},
    {"SpeedButton2", Naming::Fixed, "その番号の問題へ / Go to that question",
     "番号欄で Enter / Enter in the number box"},
    {"BtHiraku", Naming::Fixed, "問題ファイルを開く / Open a quiz file",
     "問題ファイルを選んで始める / Choose a quiz file and start"},
    {"BtKiku", Naming::Fixed, "問題の音声をもう一度 / Play the question again",
     "今の問題の音声を最初から / The question's sound from its beginning"},
    {"BtNext", Naming::Fixed, "次の問題 / Next question",
     "次の問題を出して音声を流す / Shows the next question and plays it"},
    {"BitBtn1", Naming::Caption, "上の答え / Upper answer",
     "上の答えを選ぶ / Chooses the upper answer"},
    {"BitBtn2", Naming::Caption, "下の答え / Lower answer",
     "下の答えを選ぶ / Chooses the lower answer"},
    {"Edit1", Naming::Fixed, "答え / Your answer",
     "答えを入力。1文字ごとに判定 / Type the answer; it is judged at every keystroke"},
    {"BitBtn3", Naming::Fixed, "閉じる / Close", "プログラムを終わる / Ends the program"},
    {"BitBtn4", Naming::Fixed, "答えを表示 / Show the answer",
     "今の問題の答えを問題の枠に / The answer, in the question area"},
    {"BtHint", Naming::Fixed, "ヒントを表示 / Show the hint",
     "今の問題のヒントを問題の枠に / The hint, in the question area"},
    {"Panel2", Naming::Fixed, "Sorvane ver.1.02 について / About Sorvane ver.1.02",
     "閉じるキー / Key that closes it", QAccessible::Grouping, "SpeedButton1"},
    {"SpeedButton1", Naming::Fixed, "パネルを閉じる / Close the panel",
     "このソフトについてのパネルを閉じる / Hides the about panel"},
    {"URLLabel1", Naming::Caption, "作者のウェブページ / The maker's web page",
     "作者のウェブページ / The maker's web page"},
    {"Label5", Naming::Caption, "作者 / The maker", "作者 / The maker"},
    {"LLicense", Naming::Caption, "ライセンス / Licence",
     "配布と改変の条件 / The terms for passing it on and changing it"},
    {"Edit2", Naming::Fixed, "問題の番号 / Question number",
     "番号を入れて Enter でその問題へ / Type a number, then Enter goes there", QAccessible::NoRole,
     "SpeedButton2"},
    {"PopupMenu1", Naming::Fixed, "メニュー / Menu",
     "項目 / Items: RANDOM, HELP, MODE, web site, number"},
};

const AccessibleText* textOf(const QWidget* widget) {
    if (!widget) return nullptr;
    const QString name = widget->objectName();
    for (const AccessibleText& text : kTexts) {
        if (name == QLatin1String(text.control)) return &text;
    }
    return nullptr;
}

QString fromUtf8(const char* text) { return QString::fromUtf8(text); }

QString captionOf(const QWidget* widget) {
    if (widget->isWindow()) return widget->windowTitle().simplified();
    if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text().simplified();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text().remove(QLatin1Char('&')).simplified();
    return {};
}

// What the memo and the verdict show, in words a screen reader can say.
QString contentOf(const QWidget* widget) {
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(widget)) {
        QStringList lines;
        for (const QString& line : memo->toPlainText().split(QLatin1Char('\n'))) {
            if (!line.trimmed().isEmpty()) lines << line.simplified();
        }
        return lines.join(QLatin1Char(' '));
    }
    if (auto* label = qobject_cast<const QLabel*>(widget)) {
        // The design's and the waiting marks (" o x ", "oo", "ooo") say nothing.
        const QString verdict = label->text().trimmed();
        if (verdict == QString::fromUtf8("正解")) return QString::fromUtf8("正解 / Correct");
        if (verdict == QString::fromUtf8("残念")) return QString::fromUtf8("残念 / Wrong");
    }
    return {};
}

QString keysFor(const AccessibleText& text) {
    return keysText(text.keysOf ? text.keysOf : text.control);
}

// A control pressed through a screen reader's action does what a click does.
class ClickableAccessible : public QAccessibleWidget {
public:
    ClickableAccessible(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role) {}

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (role() == QAccessible::Link) names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& action) override {
        auto* window = qobject_cast<TForm1*>(widget()->window());
        if (action == pressAction() && role() == QAccessible::Link && window) {
            pressControl(*window, widget()->objectName());
            return;
        }
        QAccessibleWidget::doAction(action);
    }
};

constexpr char kRoleProperty[] = "sorvaneAccessibleRole";

// Consulted for every object; answers only for the controls given a role here.
QAccessibleInterface* roleFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    const QVariant role = widget->property(kRoleProperty);
    if (!role.isValid()) return nullptr;
    return new ClickableAccessible(widget, static_cast<QAccessible::Role>(role.toInt()));
}

void giveRole(QWidget* widget, QAccessible::Role role) {
    widget->setProperty(kRoleProperty, int(role));
    // With a screen reader running, setting captions while the window was built already
    // made the toolkit's own interface; drop it so the next query asks the factory.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
    if (made && made->role() != role)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

// The name we give a control for what it shows now. Empty for a control with a caption:
// the toolkit names it by its caption and reports each caption change itself.
QString ownName(const QWidget* control, const AccessibleText& text) {
    const QString name = fromUtf8(text.name);
    switch (text.naming) {
        case Naming::Fixed:
            return name;
        case Naming::Caption:
            return captionOf(control).isEmpty() ? name : QString();
        case Naming::WithContent: {
            const QString content = contentOf(control);
            return content.isEmpty() ? name : name + QStringLiteral(": ") + content;
        }
    }
    return name;
}

}  // namespace

void announceText(QWidget* control) {
    const AccessibleText* text = textOf(control);
    if (!text) return;
    const QString name = ownName(control, *text);
    // Setting the name reports a name change to screen readers; the same text again
    // would be a second report of nothing new.
    if (control->accessibleName() != name) control->setAccessibleName(name);
}

void installAccessibility(TForm1& window) {
    // Process-wide, but it answers only for widgets given a role below, and installing
    // it again (for a second window) changes nothing.
    QAccessible::installFactory(roleFactory);
    for (const AccessibleText& text : kTexts) {
        QWidget* widget = text.control == QLatin1String("Form1")
                              ? &window
                              : window.findChild<QWidget*>(QLatin1String(text.control));
        if (!widget) continue;
        if (text.role != QAccessible::NoRole) giveRole(widget, text.role);

        QString shortcut = keysFor(text);
        // A caption's accelerator (Close(&C)) is a key too.
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
            if (!mnemonic.isEmpty()) shortcut = mnemonic.toString(QKeySequence::NativeText);
        }
        QString description = fromUtf8(text.description);
        if (!shortcut.isEmpty()) description += QStringLiteral(" (%1)").arg(shortcut);
        widget->setAccessibleDescription(description);
        // Tooltips list the keys of the controls that have some; the window's would
        // show over every control without one of its own.
        if (!shortcut.isEmpty() && !widget->isWindow() && !qobject_cast<QMenu*>(widget))
            widget->setToolTip(fromUtf8(text.name) + QStringLiteral(" (%1)").arg(shortcut));
        announceText(widget);
    }
}

}  // namespace sorvane
