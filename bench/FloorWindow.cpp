// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/FloorWindow.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QToolButton>
#include <QWidget>

#include <map>
#include <utility>

#include "app/ControlDesign.h"

namespace sorvane::bench {

// Walks the design table once, in order, and turns its rows into bare Qt widgets under one window,
// which owns them through Qt's parent links. A row that yields a widget reaches the tail of the
// loop, where the widget is placed, dressed and recorded by key so that later rows can name it as
// their parent. The window and menu rows leave the switch with `continue` and skip that tail. The
// table's order therefore matters: a parent comes before its children, and the menu before its
// items.
std::unique_ptr<QWidget> makeFloorWindow(
    const std::function<void(QWidget&, const DesignRow&)>& dress) {
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Floor"));
    QMenu* menu = nullptr;
    QMenu* speeds = nullptr;
    // Each control of the design as the toolkit's plain widget of its kind, in its place
    // and parent, hidden where the design hides it; nothing of the program's own.
    std::map<std::pair<int, int>, QWidget*> built;
    const auto keyOf = [](DesignKey key) {
        return std::pair{static_cast<int>(key.kind), key.index};
    };
    for (const DesignRow& row : kDesignTable) {
        QWidget* parent = window.get();
        // A parent that is not in the map when its child's row comes up leaves the child directly
        // on the window.
        if (row.parent) {
            const auto found = built.find(keyOf(row.parent));
            if (found != built.end()) parent = found->second;
        }
        QWidget* widget = nullptr;
        switch (row.widget) {
            case Widget::Window:
                // Only the size is used, not the row's position; the window is not recorded
                // either, being the default parent already.
                window->setFixedSize(row.width, row.height);
                if (dress) dress(*window, row);
                continue;
            case Widget::Label:
            case Widget::Link:
                widget = new QLabel(QStringLiteral("Label"), parent);
                break;
            case Widget::Button:
                widget = new QPushButton(QStringLiteral("Button"), parent);
                break;
            case Widget::SpeedButton: {
                auto* tool = new QToolButton(parent);
                tool->setText(QStringLiteral("t"));
                widget = tool;
                break;
            }
            case Widget::Edit:
                widget = new QLineEdit(parent);
                break;
            case Widget::Memo: {
                auto* memo = new QPlainTextEdit(QStringLiteral("Some text\nover two lines"), parent);
                memo->setReadOnly(true);
                widget = memo;
                break;
            }
            case Widget::Panel:
            case Widget::AboutPanel: {
                auto* frame = new QFrame(parent);
                frame->setFrameShape(QFrame::StyledPanel);
                widget = frame;
                break;
            }
            case Widget::Menu:
                menu = new QMenu(window.get());
                continue;
            case Widget::MenuItem:
                // `menu` is null until the Menu row has run, and `speeds` until the SpeedMenu row
                // has.
                menu->addAction(QStringLiteral("Item"));
                continue;
            case Widget::SpeedMenu:
                speeds = menu->addMenu(QStringLiteral("Speed"));
                continue;
            case Widget::SpeedItem:
                speeds->addAction(QStringLiteral("x1.0"))->setCheckable(true);
                continue;
            case Widget::SpeedKey:
                continue;
        }
        widget->setGeometry(row.x, row.y, row.width, row.height);
        // An explicit hide lasts: showing the window later does not bring this child up with it.
        if (row.hidden) widget->hide();
        if (dress) dress(*widget, row);
        built[keyOf(row.key)] = widget;
    }
    return window;
}

}  // namespace sorvane::bench
