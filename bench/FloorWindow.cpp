// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/FloorWindow.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QToolButton>
#include <QWidget>

namespace sorvane::bench {

std::unique_ptr<QWidget> makeFloorWindow() {
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Floor"));
    window->setFixedSize(469, 311);
    auto* top = new QFrame(window.get());
    top->setFrameShape(QFrame::StyledPanel);
    top->setGeometry(0, 0, 469, 60);
    auto* side = new QFrame(window.get());
    side->setFrameShape(QFrame::StyledPanel);
    side->setGeometry(0, 60, 100, 251);
    for (int i = 0; i < 8; ++i) {
        auto* button = new QPushButton(QStringLiteral("Button %1").arg(i), i < 4 ? top : side);
        button->setGeometry(i < 4 ? 5 + i * 90 : 5, i < 4 ? 5 : 5 + (i - 4) * 40, 85, 35);
    }
    for (int i = 0; i < 10; ++i) {
        auto* label = new QLabel(QStringLiteral("Label %1").arg(i), window.get());
        label->move(110 + (i % 5) * 70, 70 + (i / 5) * 20);
    }
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(QStringLiteral("Answer %1").arg(i), window.get());
        button->setGeometry(110 + (i % 2) * 170, 230 + (i / 2) * 36, 160, 32);
    }
    auto* edit = new QLineEdit(window.get());
    edit->setGeometry(110, 200, 200, 24);
    auto* small = new QLineEdit(window.get());
    small->setGeometry(320, 200, 60, 24);
    auto* memo = new QPlainTextEdit(QStringLiteral("Some text\nover two lines"), window.get());
    memo->setGeometry(110, 112, 350, 80);
    memo->setReadOnly(true);
    for (int i = 0; i < 3; ++i) {
        auto* tool = new QToolButton(window.get());
        tool->setText(QStringLiteral("t%1").arg(i));
        tool->setGeometry(390 + i * 25, 200, 24, 24);
    }
    return window;
}

}  // namespace sorvane::bench
