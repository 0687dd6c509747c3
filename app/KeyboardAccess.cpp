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

#include "app/ControlFace.h"

namespace sorvane {

namespace {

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
QPoint menuPlace(QWidget* window) {
    QWidget* focus = window->focusWidget();
    if (focus && focus != window && focus->isVisibleTo(window))
        return focus->mapTo(window, focus->rect().center());
    return window->rect().center();
}

}  // namespace

QList<QKeySequence> sequencesOf(const KeySpec& keys) {
    if (keys.standard != QKeySequence::UnknownKey) return QKeySequence::keyBindings(keys.standard);
    QList<QKeySequence> sequences;
    if (!keys.text) return sequences;
    for (const QString& part : QString::fromLatin1(keys.text).split(QStringLiteral("; ")))
        sequences << QKeySequence::fromString(part, QKeySequence::PortableText);
    return sequences;
}

QString keysText(const DesignRow& row) {
    QStringList parts;
    for (const QKeySequence& sequence : sequencesOf(keyRow(row).keys))
        parts << sequence.toString(QKeySequence::NativeText);
    return parts.join(QStringLiteral(", "));
}

bool pressControl(ControlFace& window, DesignKey control) {
    const DesignRow& row = designRow(control);
    if (row.widget == Widget::Menu) {
        if (!window.menuAvailable()) return false;
        // The window's own right click decides, as for a real one.
        window.rightClick(menuPlace(window.widget(Control::Form1)));
        return window.menu()->isVisible();
    }
    if (row.widget == Widget::SpeedKey) {
        window.stepSpeed(row.stepsSlower);
        return true;
    }
    if (row.widget == Widget::MenuItem || row.widget == Widget::SpeedItem) {
        QAction* action = window.action(control);
        // A menu item can be clicked only while the menu can open.
        if (!window.menuAvailable() || !action->isEnabled() || !action->isVisible()) return false;
        action->trigger();
        return true;
    }
    QWidget* widget = window.widget(control);
    // Not built: on the about panel, which has never been shown.
    if (!widget) return false;
    if (!widget->isVisibleTo(window.widget(Control::Form1)) || !widget->isEnabled()) return false;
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

namespace {

// Whether a row's keys live in a control built on the about panel's first show.
bool keysWaitForPanel(const DesignRow& row) {
    return row.keys.onlyIn && builtOnFirstShow(designRow(row.keys.onlyIn));
}

void installKeys(ControlFace& window, const std::function<void(DesignKey)>& refused,
                 bool panelKeys) {
    for (const DesignRow& row : kDesignTable) {
        if (keysWaitForPanel(row) != panelKeys) continue;
        if (row.widget == Widget::MenuItem) {
            // Shown beside the item's caption only: while the menu is closed the window's
            // own key does the work, and two live shortcuts on one key would cancel each
            // other out.
            QAction* item = window.action(row.key);
            item->setShortcuts(sequencesOf(keyRow(row).keys));
            item->setShortcutContext(Qt::WidgetShortcut);
            item->setShortcutVisibleInContextMenu(true);
        }
        if (!row.keys.any()) continue;
        QWidget* scope = window.widget(Control::Form1);
        Qt::ShortcutContext context = Qt::WindowShortcut;
        if (row.keys.onlyIn) {
            scope = window.widget(row.keys.onlyIn);
            context = Qt::WidgetShortcut;
        }
        const DesignKey control = row.key;
        for (const QKeySequence& sequence : sequencesOf(row.keys)) {
            auto* shortcut = new QShortcut(sequence, scope);
            shortcut->setContext(context);
            // One press, one click: holding a key down does not repeat an answer. A held
            // speed key goes on stepping.
            shortcut->setAutoRepeat(row.widget == Widget::SpeedKey);
            QObject::connect(shortcut, &QShortcut::activated, scope, [&window, control, refused] {
                if (!pressControl(window, control) && refused) refused(control);
            });
        }
    }
}

}  // namespace

void installKeyboardAccess(ControlFace& window, std::function<void(DesignKey)> refused) {
    installKeys(window, refused, false);
}

void installAboutPanelKeys(ControlFace& window, std::function<void(DesignKey)> refused) {
    installKeys(window, refused, true);
}

}  // namespace sorvane
