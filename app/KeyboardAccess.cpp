// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/KeyboardAccess.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QShortcut>

#include <iterator>

#include "app/TForm1.h"

namespace sorvane {

namespace {

// Standard sequences where the platform has one. Every other key holds Ctrl or is a
// function key, so no character typed into Edit1 (digits, kana from an input method)
// can set one off; Esc and the number box's Enter type nothing either.
const KeyBinding kKeys[] = {
    {"BtHiraku", QKeySequence::Open, nullptr},
    {"BtKiku", QKeySequence::UnknownKey, "Ctrl+L"},
    {"BtNext", QKeySequence::UnknownKey, "Ctrl+Return; Ctrl+Enter"},
    {"BitBtn1", QKeySequence::UnknownKey, "Ctrl+1"},
    {"BitBtn2", QKeySequence::UnknownKey, "Ctrl+2"},
    {"BtHint", QKeySequence::UnknownKey, "Ctrl+H"},
    {"BitBtn4", QKeySequence::UnknownKey, "Ctrl+Shift+A"},
    {"Random1", QKeySequence::UnknownKey, "Ctrl+R"},
    {"MODE1", QKeySequence::UnknownKey, "Ctrl+M"},
    {"number1", QKeySequence::UnknownKey, "Ctrl+G"},
    {"SpeedButton2", QKeySequence::UnknownKey, "Return; Enter", "Edit2"},
    {"Label3", QKeySequence::HelpContents, nullptr},
    {"PopupMenu1", QKeySequence::UnknownKey, "Shift+F10; Menu"},
    {"SpeedButton1", QKeySequence::UnknownKey, "Esc"},
};

// The menu's HELP does what the HELP label does, so it shows that label's key.
struct SharedKey {
    const char* menuItem;
    const char* control;
};
const SharedKey kSharedKeys[] = {{"HELP1", "Label3"}};

const KeyBinding* bindingOf(const QString& control) {
    for (const KeyBinding& binding : kKeys) {
        if (control == QLatin1String(binding.control)) return &binding;
    }
    for (const SharedKey& shared : kSharedKeys) {
        if (control == QLatin1String(shared.menuItem))
            return bindingOf(QLatin1String(shared.control));
    }
    return nullptr;
}

// A label's click, as LabelClick and the link label expect it: the left button pressed
// and released over its middle.
void clickLabel(QLabel* label) {
    const QPointF centre = QRectF(label->rect()).center();
    const QPointF global = label->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(label, &press);
    QCoreApplication::sendEvent(label, &release);
}

// Where a right click would have to land to open the menu at the focused control.
QPoint menuPlace(TForm1& window) {
    QWidget* focus = window.focusWidget();
    if (focus && focus != &window && focus->isVisibleTo(&window))
        return focus->mapTo(&window, focus->rect().center());
    return window.rect().center();
}

}  // namespace

std::span<const KeyBinding> keyBindings() { return kKeys; }

QList<QKeySequence> sequencesOf(const KeyBinding& binding) {
    if (binding.standard != QKeySequence::UnknownKey)
        return QKeySequence::keyBindings(binding.standard);
    QList<QKeySequence> sequences;
    for (const QString& part : QString::fromLatin1(binding.keys).split(QStringLiteral("; ")))
        sequences << QKeySequence::fromString(part, QKeySequence::PortableText);
    return sequences;
}

QString keysText(const char* control) {
    const KeyBinding* binding = bindingOf(QLatin1String(control));
    if (!binding) return {};
    QStringList parts;
    for (const QKeySequence& sequence : sequencesOf(*binding))
        parts << sequence.toString(QKeySequence::NativeText);
    return parts.join(QStringLiteral(", "));
}

bool pressControl(TForm1& window, const QString& control) {
    if (control == QLatin1String("PopupMenu1")) {
        if (!window.popupEnabled()) return false;
        // The window's own right-click handler decides, as for a real right click.
        emit window.customContextMenuRequested(menuPlace(window));
        return window.PopupMenu1->isVisible();
    }
    QObject* target = window.findChild<QObject*>(control);
    if (auto* action = qobject_cast<QAction*>(target)) {
        // A menu item can be clicked only while the menu can open.
        if (!window.popupEnabled() || !action->isEnabled() || !action->isVisible()) return false;
        action->trigger();
        return true;
    }
    auto* widget = qobject_cast<QWidget*>(target);
    if (!widget || !widget->isVisibleTo(&window) || !widget->isEnabled()) return false;
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->click();
        return true;
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        clickLabel(label);
        return true;
    }
    return false;
}

void installKeyboardAccess(TForm1& window) {
    for (const KeyBinding& binding : kKeys) {
        QWidget* scope = &window;
        Qt::ShortcutContext context = Qt::WindowShortcut;
        if (binding.focusIn) {
            scope = window.findChild<QWidget*>(QLatin1String(binding.focusIn));
            context = Qt::WidgetShortcut;
        }
        const QString control = QLatin1String(binding.control);
        for (const QKeySequence& sequence : sequencesOf(binding)) {
            auto* shortcut = new QShortcut(sequence, scope);
            shortcut->setContext(context);
            // One press, one click: holding a key down does not repeat an answer.
            shortcut->setAutoRepeat(false);
            QObject::connect(shortcut, &QShortcut::activated, &window,
                             [&window, control] { pressControl(window, control); });
        }
    }
    // The pop-up menu lists each item's key beside its caption.
    for (QAction* item : window.PopupMenu1->actions()) {
        if (const KeyBinding* binding = bindingOf(item->objectName())) {
            item->setShortcuts(sequencesOf(*binding));
            // Shown only: while the menu is closed the window's own key does the work,
            // and two live shortcuts on one key would cancel each other out.
            item->setShortcutContext(Qt::WidgetShortcut);
            item->setShortcutVisibleInContextMenu(true);
        }
    }
}

}  // namespace sorvane
