// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/CaptionPanel.h"

#include <QPainter>

namespace sorvane {

// A frame that keeps one caption and paints it centred; a new caption only schedules the repaint.
CaptionPanel::CaptionPanel(QWidget* parent) : QFrame(parent) {}

void CaptionPanel::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void CaptionPanel::paintEvent(QPaintEvent* event) {
    // The base class paints the frame first, so the caption lies on top.
    QFrame::paintEvent(event);
    if (caption_.isEmpty()) return;
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(contentsRect(), Qt::AlignCenter, caption_);
}

}  // namespace sorvane
