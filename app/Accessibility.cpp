// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/Accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>

#include <utility>

#include "app/ControlFace.h"
#include "app/KeyboardAccess.h"

namespace sorvane {

namespace {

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

// What pressing a control through its accessible action does; a child of the control.
class PressAction : public QObject {
public:
    PressAction(QWidget* control, std::function<bool()> press)
        : QObject(control), press_(std::move(press)) {}
    void press() const { press_(); }

    static const PressAction* of(const QWidget* control) {
        for (const QObject* child : control->children()) {
            if (auto* action = dynamic_cast<const PressAction*>(child)) return action;
        }
        return nullptr;
    }

private:
    std::function<bool()> press_;
};

// A control pressed through a screen reader's action does what a click does.
class ClickableAccessible : public QAccessibleWidget {
public:
    ClickableAccessible(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role) {}

    // Named by its caption, as the toolkit's own interface names a label.
    QString text(QAccessible::Text kind) const override {
        const QString text = QAccessibleWidget::text(kind);
        return kind == QAccessible::Name && text.isEmpty() ? captionOf(widget()) : text;
    }
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (role() == QAccessible::Link) names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& action) override {
        if (action == pressAction() && role() == QAccessible::Link) {
            if (const PressAction* press = PressAction::of(widget())) press->press();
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
QString ownName(const QWidget* widget, const DesignRow& row) {
    const QString name = fromUtf8(row.accessibleName);
    switch (row.naming) {
        case Naming::None:
        case Naming::Fixed:
            return name;
        case Naming::Caption:
            return captionOf(widget).isEmpty() ? name : QString();
        case Naming::WithContent: {
            const QString content = contentOf(widget);
            return content.isEmpty() ? name : name + QStringLiteral(": ") + content;
        }
    }
    return name;
}

// Orca speaks the focused control and drops name changes of others (labels, the memo
// while it has no focus), and Qt 6.4 has no announcement event. A notification object
// that appears with the new text is what it does speak. Each announcing control has its
// own, so a verdict and the question text that follows within one handler are both said.
// Orca reads an object's name only when it comes to its event, which may be after the
// next text: two objects per control, used in turn, keep two texts said close together
// (a typed answer's "wrong" at its first letter, "right" at its last) each its own.
constexpr char kNoticeProperty[] = "sorvaneNoticeFor";
constexpr char kNoticeTurnProperty[] = "sorvaneNoticeTurn";
constexpr int kNoticesPerControl = 2;

void notify(QWidget* control, const QString& text) {
    QWidget* window = control->window();
    QList<QWidget*> notices;
    for (QObject* child : window->children()) {
        if (child->property(kNoticeProperty).value<QObject*>() == control)
            notices << qobject_cast<QWidget*>(child);
    }
    // Whose turn it is, kept on the control.
    const int turn = control->property(kNoticeTurnProperty).toInt();
    control->setProperty(kNoticeTurnProperty, (turn + 1) % kNoticesPerControl);
    QWidget* notice = turn < notices.size() ? notices[turn] : nullptr;
    if (!notice) {
        notice = new QWidget(window);
        notice->setProperty(kNoticeProperty, QVariant::fromValue<QObject*>(control));
        notice->setAttribute(Qt::WA_TransparentForMouseEvents);
        notice->setGeometry(0, 0, 1, 1);
        giveRole(notice, QAccessible::Notification);
    }
    // One shown per control: the last text said.
    for (QWidget* other : notices) {
        if (other != notice) other->hide();
    }
    notice->hide();
    notice->setAccessibleName(text);
    notice->show();
}

}  // namespace

void installAccessibleRoles() {
    // It answers only for widgets given a role, so it changes nothing for the rest.
    QAccessible::installFactory(roleFactory);
}

QString renameForText(QWidget* widget, DesignKey control) {
    const DesignRow& row = designRow(control);
    if (row.naming == Naming::None) return {};
    const QString name = ownName(widget, row);
    // Setting the name reports a name change to screen readers; the same text again
    // would be a second report of nothing new.
    if (widget->accessibleName() == name) return {};
    widget->setAccessibleName(name);
    return row.naming == Naming::WithContent ? contentOf(widget) : QString();
}

void say(QWidget* control, const QString& text) {
    if (!text.isEmpty() && control->window()->isVisible()) notify(control, text);
}

QString nothingToRetryText() {
    return QString::fromUtf8("やり直す問題はありません / No missed questions to retry");
}

namespace {

// The keys a control lists, with the listening speed's for the control that shows it.
QString shortcutOf(QWidget* widget, const DesignRow& row) {
    QString shortcut = keysText(row);
    // A caption's accelerator (Close(&C)) is a key too.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
        if (!mnemonic.isEmpty()) shortcut = mnemonic.toString(QKeySequence::NativeText);
    }
    if (row.showsSpeed) {
        shortcut += QString::fromUtf8("; 遅く / slower %1, 速く / faster %2")
                        .arg(keysText(designRow(WindowControl::SlowerKey)),
                             keysText(designRow(WindowControl::FasterKey)));
    }
    return shortcut;
}

QString speedText(const DesignRow& speed) {
    return QString::fromUtf8("速さ / Speed %1").arg(QString::fromUtf8(speed.caption));
}

void describe(ControlFace& window, QWidget* widget, const DesignRow& row, const DesignRow& speed) {
    const QString shortcut = shortcutOf(widget, row);
    QString description = fromUtf8(row.description);
    if (row.widget == Widget::Menu) {
        QStringList items;
        for (const QAction* item : window.menu()->actions()) items << item->text();
        description += QStringLiteral(": ") + items.join(QStringLiteral(", "));
    }
    if (!shortcut.isEmpty()) description += QStringLiteral(" (%1)").arg(shortcut);
    if (row.showsSpeed) description += QStringLiteral(". ") + speedText(speed);
    widget->setAccessibleDescription(description);
    // Tooltips list the keys of the controls that have some; the window's would show
    // over every control without one of its own.
    if (!shortcut.isEmpty() && !widget->isWindow() && !qobject_cast<QMenu*>(widget))
        widget->setToolTip(fromUtf8(row.accessibleName) + QStringLiteral(" (%1)").arg(shortcut));
}

}  // namespace

namespace {

void installRows(ControlFace& window, const std::function<bool(DesignKey)>& press, bool panelRows) {
    for (const DesignRow& row : kDesignTable) {
        if (row.naming == Naming::None || builtOnFirstShow(row) != panelRows) continue;
        QWidget* widget = window.widget(row.key);
        if (!widget) qFatal("The design row of %s has no widget", designName(row).data());
        if (row.role != QAccessible::NoRole) giveRole(widget, row.role);
        if (row.role == QAccessible::Link)
            new PressAction(widget, [press, key = row.key] { return press(key); });
        describe(window, widget, row, *kSpeedItems.front());
        renameForText(widget, row.key);
    }
}

}  // namespace

void installAccessibility(ControlFace& window, std::function<bool(DesignKey)> press) {
    installRows(window, press, false);
}

void installAboutPanelAccessibility(ControlFace& window, std::function<bool(DesignKey)> press) {
    installRows(window, press, true);
}

void announceListeningSpeed(ControlFace& window, const DesignRow& speed) {
    for (const DesignRow& row : kDesignTable) {
        if (!row.showsSpeed) continue;
        QWidget* widget = window.widget(row.key);
        describe(window, widget, row, speed);
        // Its name carries a speed other than 1.0, as its caption does.
        QString name = fromUtf8(row.accessibleName);
        if (speed.speed != 1.0) name += QStringLiteral(", ") + speedText(speed);
        if (widget->accessibleName() == name) continue;
        widget->setAccessibleName(name);
        // Said whatever has the focus: a name change alone is not.
        if (widget->window()->isVisible()) notify(widget, speedText(speed));
    }
}

}  // namespace sorvane
