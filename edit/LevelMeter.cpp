// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "edit/LevelMeter.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace sorvane::edit {
namespace {

constexpr int kFloorDb = 60;  // the empty bar: -60 dBFS; a voice moves it where a linear
                              // bar would stay near the bottom

}  // namespace

LevelMeter::LevelMeter(QWidget* parent) : QProgressBar(parent) {
    setRange(0, kFloorDb);
    setValue(0);
    setTextVisible(false);
    setOrientation(Qt::Horizontal);
    // QProgressBar repaints at once on a change it judges large enough by the style's
    // bar, which this one is not: a small move after a paint of its own would stay
    // unseen. The meter asks for its repaint itself.
    connect(this, &QProgressBar::valueChanged, this, &LevelMeter::valueMoved);
}

void LevelMeter::showPeak(float peak) {
    const double db = peak > 0.0f ? 20.0 * std::log10(double(peak)) : -double(kFloorDb);
    const int value = int(std::lround(std::clamp(db, -double(kFloorDb), 0.0))) + kFloorDb;
    // A move too small to draw is not shown, so it costs no repaint.
    if (isVisible() && filledLength(value) == filledLength(this->value())) return;
    // Painted here and now, within the gathering that brought the peak: a later update
    // would wake the event loop once more for each move.
    showingPeak_ = true;
    setValue(value);
    showingPeak_ = false;
    if (filledLength(value) != paintedLength_) repaint();
}

int LevelMeter::filledLength(int value) const {
    const int inner = std::max(0, width() - 2);
    const int span = maximum() - minimum();
    if (span <= 0) return 0;
    const int steps = std::clamp(value, minimum(), maximum()) - minimum();
    return int((qint64(inner) * steps + span / 2) / span);
}

void LevelMeter::valueMoved(int value) {
    if (!showingPeak_ && filledLength(value) != paintedLength_) update();
}

bool LevelMeter::event(QEvent* event) {
    const bool handled = QProgressBar::event(event);
    // Every pixel is painted below, so nothing behind the meter is painted first: the
    // form's group box costs more than the meter. The style clears this when it
    // polishes a progress bar (its own has round corners), so it is set after.
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    return handled;
}

void LevelMeter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect all = rect();
    const QRect inner = all.adjusted(1, 1, -1, -1);
    const int length = filledLength(value());
    // The style's own frame colour for fields: the window's, darker.
    painter.fillRect(all, palette().color(QPalette::Window).darker(140));
    const bool fromRight = (layoutDirection() == Qt::RightToLeft) != invertedAppearance();
    QRect filled = inner;
    QRect empty = inner;
    if (fromRight) {
        filled.setLeft(inner.right() + 1 - length);
        empty.setRight(filled.left() - 1);
    } else {
        filled.setWidth(length);
        empty.setLeft(inner.left() + length);
    }
    painter.fillRect(empty, palette().color(QPalette::Base));
    if (length > 0) painter.fillRect(filled, palette().color(QPalette::Highlight));
    paintedLength_ = length;
}

}  // namespace sorvane::edit
